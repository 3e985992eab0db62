#pragma once

#include <Desktop/KeyStroke.h>
#include <Pixelkern/ClicktrailSettings.h>

#include <QStringList>

/// The names of keys and combinations as settings store them.
namespace lumagrid::KeyNames {

inline constexpr quint64 control = KeyStroke::super;
inline constexpr quint64 option = KeyStroke::alt;
inline constexpr quint64 shift = KeyStroke::shift;
inline constexpr quint64 command = KeyStroke::ctrl;

QString name(quint16 keyCode, const std::optional<QString>& characters);
/// The modifiers' symbols followed by the key's name.
QString label(quint16 keyCode, const std::optional<QString>& characters, quint64 modifiers);
/// A stored shortcut's label, with the key named by its code where that has a name.
QString label(const ClicktrailShortcut& shortcut);
std::optional<quint16> code(const QString& named);
/// The name of every key that has one, each once.
QStringList all();

} // namespace lumagrid::KeyNames
