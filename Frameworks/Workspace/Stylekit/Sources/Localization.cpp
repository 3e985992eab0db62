#include "Localization.h"

#include <QCoreApplication>
#include <QHash>
#include <QRegularExpression>
#include <QTranslator>

namespace lumagrid {

namespace {

class Wording : public QTranslator {
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char*, const char* text, const char*, int) const override { return lumagrid::tr(text); }
};

/// Spells out modifier glyphs that stand before a key, in this desktop's order.
QString withKeyNames(QString text)
{
    static const QRegularExpression glyphs("[⌃⌥⇧⌘]+(?=[^\\s⌃⌥⇧⌘])");
    for (auto match = glyphs.match(text); match.hasMatch(); match = glyphs.match(text)) {
        QString names;
        for (const auto& [glyph, name] : {std::pair{u'⌃', "Super+"}, {u'⌘', "Ctrl+"}, {u'⌥', "Alt+"}, {u'⇧', "Shift+"}})
            if (match.capturedView().contains(glyph))
                names += name;
        text.replace(match.capturedStart(), match.capturedLength(), names);
    }
    return text;
}

} // namespace

QString localized(const QString& text)
{
    static const QHash<QString, QString> catalogue{
        {"Option (⌥)", "Alt"},
        {"Command (⌘)", "Ctrl"},
        {"Control (⌃)", "Super"},
        {"Shift (⇧)", "Shift"},
        // A run counts its steps and screenshots in status lines that stay plural for the first.
        {"1 steps captured", "1 step captured"},
        {"Capture complete · 1 screenshots", "Capture complete · 1 screenshot"},
        {"Capture incomplete · 1 screenshots", "Capture incomplete · 1 screenshot"},
    };
    const auto found = catalogue.find(text);
    return found != catalogue.end() ? *found : withKeyNames(text);
}

QString localizedKey(const QString& label)
{
    // Settings keep the names of a keyboard on which Backspace is labelled Delete and Enter is labelled Return, and
    // older ones hold Qt's abbreviation "INS" for Insert.
    static const QHash<QString, QString> keys{
        {"Delete", "Backspace"}, {"Forward Delete", "Delete"}, {"Return", "Enter"}, {"INS", "Insert"}};
    static const QRegularExpression glyphs("^[⌃⌥⇧⌘]*");
    const qsizetype named = glyphs.match(label).capturedLength();
    const QString key = label.mid(named);
    return withKeyNames(label.left(named) + keys.value(key, key));
}

void installWording()
{
    QCoreApplication::installTranslator(new Wording(QCoreApplication::instance()));
}

} // namespace lumagrid
