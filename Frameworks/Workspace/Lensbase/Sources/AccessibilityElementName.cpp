#include "AccessibilityElementName.h"

#include <Storage/Text.h>

#include <QRegularExpression>

namespace lumagrid {

namespace {

/// As a person reads it: a label that a toolkit repeats ("7 7", "_Retry Retry") once, without the shortcut that
/// follows it ("New tab (Ctrl+T)", "Pi [Ctrl+P]", "New tab Ctrl+T"), without the underscore that marks its mnemonic
/// ("_Cancel", "Save _As"), and without what a form puts after a field's label: a colon, or the mark of a required
/// field ("Full name *").
QString spoken(QString name)
{
    static const QRegularExpression shortcut(
        R"(\s+(?:\((?:(?:Ctrl|Shift|Alt|Super|Meta)\+)+\S+\)|\[(?:(?:Ctrl|Shift|Alt|Super|Meta)\+)*[^\s\]]+\])"
        R"(|(?:Ctrl|Shift|Alt|Super|Meta)(?:\+\S+)+)$)");
    static const QRegularExpression mnemonic(R"((^|\s)_(?=[^\W_]))");
    static const QRegularExpression formMarks(R"(\s*(?::|\*+)$)");
    name.remove(shortcut);
    name.replace(mnemonic, "\\1");
    const qsizetype half = name.size() / 2;
    if (name.size() % 2 == 1 && name[half] == ' ' && name.left(half) == name.mid(half + 1))
        name = name.mid(half + 1);
    return name.remove(formMarks);
}

/// A tooltip that names its control and then explains it ("Text Tool: Create or edit text layers") names it by the
/// first part alone.
QString headOf(const QString& tooltip)
{
    static const QRegularExpression head(R"(^((?:[^\s:]+ ){0,3}[^\s:]+): \S)");
    const auto match = head.match(tooltip);
    return match.hasMatch() ? match.captured(1) : tooltip;
}

/// Whether the text shows only pictures, such as a pictograph or a sign of an icon font, and no letter or digit.
bool isPictograph(const QString& text)
{
    bool hasPicture = false;
    for (const char32_t character : text.toUcs4()) {
        if (QChar::isLetterOrNumber(character))
            return false;
        const QChar::Category category = QChar::category(character);
        hasPicture = hasPicture || category == QChar::Symbol_Other || category == QChar::Other_PrivateUse;
    }
    return hasPicture;
}

/// Whether a title reads as a programmer's identifier ("AppMenu", "send_button") rather than as words.
bool isIdentifier(const QString& title)
{
    static const QRegularExpression identifier(
        R"(^(?:[A-Za-z]*[a-z0-9][A-Z][A-Za-z0-9]*|[A-Za-z0-9]+(?:_[A-Za-z0-9]+)+)$)");
    return identifier.match(title).hasMatch();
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
    const auto said = [](const QString& text) { return spoken(normalize(text)); };
    QString title = said(of.title);
    // What a person reads of a control that shows a picture, or an identifier, is its tooltip.
    const QString tooltip = said(headOf(normalize(of.description.isEmpty() ? of.help : of.description)));
    if (!tooltip.isEmpty() && (isPictograph(title) || isIdentifier(title)))
        title.clear();
    for (const QString& found : {title, said(headOf(normalize(of.description))), said(of.text), said(of.placeholder),
                                 said(headOf(normalize(of.help)))}) {
        if (!found.isEmpty())
            return found;
    }
    return std::nullopt;
}

QString AccessibilityElementName::normalize(const QString& text)
{
    return graphemePrefix(text.simplified(), maximumLength);
}

} // namespace lumagrid
