/*
 * Writes JSON into one string and reads it from a range of bytes in a forward pass. `Writer` keeps
 * no state but its bytes and works out from the last one whether a comma is due. `Reader` moves
 * `m_at` towards `m_end`, with `peek` and `take` stepping over white space between tokens. A
 * caller walks an object by `open`, then `key`, a value and `more` in turn until `open` or `more`
 * answers false; a list goes the same way without `key`.
 */
#include "JsonStream.h"

#include <QtEndian>

#include <charconv>
#include <cmath>
#include <limits>

namespace lumagrid::json {

namespace {

constexpr int maximumDepth = 128;
constexpr char hexDigits[] = "0123456789ABCDEF";

void appendNumber(std::string& bytes, auto value)
{
    // Enough for the longest number: `to_chars` gives a double the shortest form that reads back
    // the same, at most 24 characters, and a 64-bit integer needs 20.
    char digits[32];
    bytes.append(digits, std::to_chars(digits, std::end(digits), value).ptr);
}

bool isDigit(char character)
{
    return character >= '0' && character <= '9';
}

} // namespace

DecodingError::DecodingError(const QString& reason, const QString& path)
    : Error(path.isEmpty() ? QString("The data could not be read: %1.").arg(reason)
                           : QString("“%1” could not be read: %2.").arg(path, reason)),
      m_reason(reason), m_path(path)
{}

// Called from the innermost place outwards. A failure at `name` in the third item of `items` has
// the path `name`, then `[2].name` and then `items[2].name`: no dot goes before a bracket or after
// the last step.
DecodingError DecodingError::inside(const QString& step) const
{
    return DecodingError(m_reason, step + (m_path.isEmpty() || m_path.startsWith('[') ? "" : ".") + m_path);
}

// A comma is due after a finished value. Brackets or colons inside a text cannot mislead this, as
// a text ends with its quote. After `{"a":1` the next key gets a comma, after `{"a":` the value
// gets none.
void Writer::separate()
{
    if (!m_bytes.empty() && m_bytes.back() != ':' && m_bytes.back() != '[' && m_bytes.back() != '{')
        m_bytes += ',';
}

void Writer::open(char bracket)
{
    separate();
    m_bytes += bracket;
}

void Writer::key(std::string_view name)
{
    open('"');
    m_bytes += name;
    m_bytes += "\":";
}

void Writer::key(const QString& name)
{
    text(name);
    m_bytes += ':';
}

void Writer::text(const QString& value)
{
    open('"');
    const auto append = [this](char byte) {
        if (uchar(byte) < 0x20)
            m_bytes.append("\\u00").append({hexDigits[byte >> 4], hexDigits[byte & 15]});
        else if (byte == '"' || byte == '\\')
            m_bytes.append({'\\', byte});
        else
            m_bytes += byte;
    };
    qsizetype index = 0;
    for (; index < value.size() && value[index].unicode() < 0x80; ++index)
        append(char(value[index].unicode()));
    if (index < value.size())
        std::ranges::for_each(QStringView(value).sliced(index).toUtf8(), append);
    m_bytes += '"';
}

void Writer::identifier(const QUuid& value)
{
    uchar bytes[16];
    // Big-endian order puts the bytes as the text shows them; hyphens before bytes 4, 6, 8 and 10
    // give groups of 8-4-4-4-12 digits.
    qToBigEndian(value.data1, bytes);
    qToBigEndian(value.data2, bytes + 4);
    qToBigEndian(value.data3, bytes + 6);
    std::copy_n(value.data4, 8, bytes + 8);
    open('"');
    for (int index = 0; index < 16; ++index) {
        if (index == 4 || index == 6 || index == 8 || index == 10)
            m_bytes += '-';
        m_bytes += hexDigits[bytes[index] >> 4];
        m_bytes += hexDigits[bytes[index] & 15];
    }
    m_bytes += '"';
}

void Writer::number(double value)
{
    if (!std::isfinite(value))
        throw Error("A number that is not finite cannot be saved.");
    separate();
    appendNumber(m_bytes, value);
}

void Writer::number(qint64 value)
{
    separate();
    appendNumber(m_bytes, value);
}

void Writer::number(quint64 value)
{
    separate();
    appendNumber(m_bytes, value);
}

void Writer::raw(std::string_view value)
{
    separate();
    m_bytes += value;
}

Reader::Reader(QByteArrayView bytes) : m_at(bytes.begin()), m_end(bytes.end())
{
    take("\xEF\xBB\xBF");
}

char Reader::peek()
{
    while (m_at != m_end && (*m_at == ' ' || *m_at == '\n' || *m_at == '\r' || *m_at == '\t'))
        ++m_at;
    return m_at == m_end ? '\0' : *m_at;
}

// `word` must not be empty. On a mismatch only white space has been passed, so another word can be
// tried.
bool Reader::take(std::string_view word)
{
    if (peek() != word.front() || !std::string_view(m_at, m_end).starts_with(word))
        return false;
    m_at += word.size();
    return true;
}

void Reader::expected(const char* what)
{
    throw DecodingError(m_at == m_end ? QString("it ends too early") : QString("%1 was expected").arg(what));
}

bool Reader::open(char bracket)
{
    if (!take({&bracket, 1}))
        expected(bracket == '{' ? "an object" : "a list");
    // An empty one is left without being counted, so `more` must not be called for it.
    if (take(bracket == '{' ? "}" : "]"))
        return false;
    // Reading and `skip` recurse for each level, so this bounds the stack they use. The 129th open
    // level is refused.
    if (++m_depth > maximumDepth)
        throw DecodingError("it is nested too deeply");
    return true;
}

bool Reader::more(char closingBracket)
{
    // After a comma an element must follow: in `[1,]` the read after this fails at the bracket.
    if (take(","))
        return true;
    if (!take({&closingBracket, 1}))
        expected("a comma or a closing bracket");
    --m_depth;
    return false;
}

std::string_view Reader::key()
{
    const std::string_view name = textBytes();
    if (!take(":"))
        expected("a colon");
    return name;
}

bool Reader::null()
{
    return take("null");
}

bool Reader::boolean()
{
    if (take("true"))
        return true;
    if (!take("false"))
        expected("true or false");
    return false;
}

// The answer points into the input when there was no escape, else into `m_unescaped`, which the
// next call clears. For `a\nb` the run `a`, the line feed and the tail `b` are joined there.
std::string_view Reader::textBytes()
{
    if (!take("\""))
        expected("a text");
    const char* start = m_at;
    m_unescaped.clear();
    while (m_at == m_end || *m_at != '"') {
        if (m_at == m_end || uchar(*m_at) < 0x20)
            expected("the end of a text");
        if (*m_at != '\\') {
            ++m_at;
            continue;
        }
        m_unescaped.append(start, m_at);
        unescape();
        start = m_at;
    }
    const std::string_view tail(start, m_at++);
    return m_unescaped.empty() ? tail : m_unescaped.append(tail);
}

void Reader::unescape()
{
    // A run of \u escapes is decoded as one, as a character may take two.
    QString units;
    while (m_end - m_at >= 6 && m_at[0] == '\\' && m_at[1] == 'u') {
        quint16 unit = 0;
        if (std::from_chars(m_at + 2, m_at + 6, unit, 16).ptr != m_at + 6)
            expected("an escape sequence");
        units += QChar(unit);
        m_at += 6;
    }
    if (!units.isEmpty()) {
        m_unescaped += units.toStdString();
        return;
    }
    const size_t kind = ++m_at == m_end ? std::string_view::npos : std::string_view("\"\\/bfnrt").find(*m_at);
    if (kind == std::string_view::npos)
        expected("an escape sequence");
    m_unescaped += "\"\\/\b\f\n\r\t"[kind];
    ++m_at;
}

QString Reader::text()
{
    const std::string_view bytes = textBytes();
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

QUuid Reader::identifier()
{
    const std::string_view bytes = textBytes();
    // `fromString` also takes other spellings, with braces for one, so the length is checked
    // first. It answers the null identifier on failure, which only the text tells from a real one.
    const QUuid id = bytes.size() == 36 ? QUuid::fromString(QLatin1String(bytes.data(), 36)) : QUuid();
    if (id.isNull() && bytes != "00000000-0000-0000-0000-000000000000")
        throw DecodingError("it is not an identifier");
    return id;
}

std::string_view Reader::numberBytes()
{
    peek();
    const char* start = m_at;
    const auto skipOneOf = [this](std::string_view characters) {
        const bool found = m_at != m_end && characters.find(*m_at) != std::string_view::npos;
        m_at += found;
        return found;
    };
    const auto skipDigits = [this] {
        if (m_at == m_end || !isDigit(*m_at))
            expected("a number");
        m_at = std::find_if_not(m_at, m_end, isDigit);
    };
    skipOneOf("-");
    // A leading zero stands alone: of `01` only the `0` is taken, and the `1` then fails where a
    // comma, a bracket or the end is due.
    if (!skipOneOf("0"))
        skipDigits();
    if (skipOneOf("."))
        skipDigits();
    if (skipOneOf("eE")) {
        skipOneOf("+-");
        skipDigits();
    }
    return {start, m_at};
}

double Reader::number()
{
    const std::string_view bytes = numberBytes();
    double value = 0;
    if (std::from_chars(bytes.begin(), bytes.end(), value).ec != std::errc())
        throw DecodingError("the number is out of range");
    return value;
}

template <class Integer> Integer Reader::wholeNumber()
{
    const std::string_view bytes = numberBytes();
    Integer value = 0;
    if (const auto [end, error] = std::from_chars(bytes.begin(), bytes.end(), value);
        error == std::errc() && end == bytes.end())
        return value;
    // 3.0 and 1e2 are whole too, as far as a double is exact.
    const double real = Reader({bytes.begin(), bytes.end()}).number();
    // Above 2^53 neighbouring whole numbers can share a double, so such a value passes only when
    // written in plain digits. Integers too long for the type end here as well and are refused.
    if (real != std::trunc(real) || std::abs(real) > 0x1p53 || (real < 0 && std::is_unsigned_v<Integer>))
        throw DecodingError("a whole number within range was expected");
    return Integer(real);
}

qint64 Reader::signedNumber()
{
    return wholeNumber<qint64>();
}

quint64 Reader::unsignedNumber()
{
    return wholeNumber<quint64>();
}

void Reader::skip()
{
    // What is passed over gets the same checks as what is read, so a malformed value throws here
    // too; the default takes `null` or a number.
    switch (peek()) {
    case '{':
        for (bool going = open('{'); going; going = more('}')) {
            key();
            skip();
        }
        break;
    case '[':
        for (bool going = open('['); going; going = more(']'))
            skip();
        break;
    case '"': textBytes(); break;
    case 't':
    case 'f': boolean(); break;
    default:
        if (!null())
            numberBytes();
    }
}

void Reader::expectEnd()
{
    peek();
    if (m_at != m_end)
        expected("the end");
}

} // namespace lumagrid::json
