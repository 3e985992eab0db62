#include "AccessibilityElementName.h"

#include <Storage/Text.h>

#include <QRegularExpression>

namespace lumagrid {

namespace {

/// As a person reads it: a label that a toolkit repeats ("7 7", "_Retry Retry") once, without the shortcut that
/// follows it ("New tab (Ctrl+T)", "Pi [Ctrl+P]", "New tab Ctrl+T").
QString spoken(QString name)
{
    static const QRegularExpression shortcut(
        R"(\s+(?:\((?:(?:Ctrl|Shift|Alt|Super|Meta)\+)+\S+\)|\[(?:(?:Ctrl|Shift|Alt|Super|Meta)\+)*[^\s\]]+\])"
        R"(|(?:Ctrl|Shift|Alt|Super|Meta)(?:\+\S+)+)$)");
    name.remove(shortcut);
    const qsizetype half = name.size() / 2;
    if (name.size() % 2 == 1 && name[half] == ' ') {
        const QString first = name.left(half), second = name.mid(half + 1);
        if (first == second || (first.startsWith('_') && first.mid(1) == second))
            return second;
    }
    return name;
}

} // namespace

Task<std::optional<QString>> AccessibilityElementName::name(QPointF at)
{
    Desktop& desktop = dependency<Desktop>();
    if (!desktop.isGranted(Permission::accessibility))
        co_return std::nullopt;
    for (const Control& control : co_await desktop.controlsAt(at, 4)) {
        if (const auto found = name(control))
            co_return found;
    }
    co_return std::nullopt;
}

std::optional<QString> AccessibilityElementName::name(const Control& of)
{
    for (const QString& text : {of.title, of.description, of.text, of.placeholder, of.help}) {
        if (const QString found = spoken(normalize(text)); !found.isEmpty())
            return found;
    }
    return std::nullopt;
}

QString AccessibilityElementName::normalize(const QString& text)
{
    return graphemePrefix(text.simplified(), maximumLength);
}

} // namespace lumagrid
