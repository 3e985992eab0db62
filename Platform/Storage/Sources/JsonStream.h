#pragma once

#include "Error.h"

#include <QByteArray>
#include <QUuid>

#include <string>
#include <string_view>

namespace lumagrid::json {

/// Input that is no JSON, or not the JSON of the record asked for.
class DecodingError : public Error {
public:
    explicit DecodingError(const QString& reason, const QString& path = {});
    /// The same failure as seen from the object or list around it; `step` is a key or "[index]".
    DecodingError inside(const QString& step) const;

private:
    QString m_reason;
    QString m_path;
};

/// Writes JSON straight to bytes.
class Writer {
public:
    void open(char bracket);
    void close(char bracket) { m_bytes += bracket; }
    /// A key that needs no escaping.
    void key(std::string_view name);
    void key(const QString& name);
    void text(const QString& value);
    void identifier(const QUuid& value);
    void number(double value);
    void number(qint64 value);
    void number(quint64 value);
    /// A value that is JSON already.
    void raw(std::string_view value);

    QByteArray bytes() const { return QByteArray::fromStdString(m_bytes); }

private:
    void separate();

    std::string m_bytes;
};

/// Reads JSON value by value. A copy is a bookmark.
class Reader {
public:
    explicit Reader(QByteArrayView bytes);

    /// Enters an object or list; false when it is empty, and then already left.
    bool open(char bracket);
    /// After an element: true when another follows, else leaves the object or list.
    bool more(char closingBracket);
    /// The bytes last until the next call.
    std::string_view key();
    /// Takes a `null` if one comes next.
    bool null();
    bool boolean();
    QString text();
    QUuid identifier();
    double number();
    qint64 signedNumber();
    quint64 unsignedNumber();
    void skip();
    void expectEnd();

private:
    char peek();
    bool take(std::string_view word);
    std::string_view textBytes();
    void unescape();
    std::string_view numberBytes();
    template <class Integer> Integer wholeNumber();
    [[noreturn]] void expected(const char* what);

    const char* m_at;
    const char* m_end;
    int m_depth = 0;
    std::string m_unescaped;
};

} // namespace lumagrid::json
