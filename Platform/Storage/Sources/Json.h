/*
 * Turns values into JSON and back by choosing, at compile time, one branch per type in `write` and
 * `read`. `encode` and `decode` start the walk; lists, maps, optionals and records call back into
 * the same two templates for what they hold. A type that no earlier branch takes is treated as a
 * record, whose `fields` list drives both directions. On reading, a failure climbs as a
 * `DecodingError`, and the keys and indexes around it are added on the way up.
 */
#pragma once

#include "Date.h"
#include "JsonFields.h"
#include "JsonStream.h"
#include "RawValues.h"

#include <QHash>
#include <QUrl>

#include <algorithm>
#include <bitset>
#include <utility>

namespace lumagrid::json {

namespace detail {

template <class T> constexpr bool isOptional = false;
template <class T> constexpr bool isOptional<std::optional<T>> = true;
template <class T> constexpr bool isList = false;
template <class T> constexpr bool isList<QList<T>> = true;
template <class T> constexpr bool isMap = false;
template <class T> constexpr bool isMap<QHash<QString, T>> = true;

/// Calls `visit(field, index)` for each field of a record until it answers true.
template <class Record> bool anyField(auto visit)
{
    return std::apply(
        [&](const auto&... field) {
            size_t index = 0;
            // The fold stops at the first true answer, and `index` counts the fields in the order
            // of the list, so a field has the same index on every call.
            return (visit(field, index++) || ...);
        },
        fields<Record>.list);
}

} // namespace detail

/// An enumeration without raw values is stored as its number, and needs an `isValid(Enum)` beside it.
template <class T> void write(Writer& writer, const T& value)
{
    // The order of the branches matters: `bool` is unsigned too and would be written as 1, and an
    // enumeration with raw values must be caught before the branch that writes numbers.
    if constexpr (std::is_same_v<T, bool>) {
        writer.raw(value ? "true" : "false");
    } else if constexpr (std::is_same_v<T, double>) {
        writer.number(value);
    } else if constexpr (std::is_unsigned_v<T>) {
        writer.number(quint64(value));
    } else if constexpr (HasRawValues<T>) {
        writer.text(rawValue(value));
    } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
        writer.number(qint64(value));
    } else if constexpr (std::is_same_v<T, QString>) {
        writer.text(value);
    } else if constexpr (std::is_same_v<T, QUuid>) {
        writer.identifier(value);
    } else if constexpr (std::is_same_v<T, QUrl>) {
        writer.text(value.toString(QUrl::FullyEncoded));
    } else if constexpr (std::is_same_v<T, Date>) {
        writer.number(value.seconds);
    } else if constexpr (detail::isOptional<T>) {
        // Must hold a value here: the record branch leaves an empty optional out before calling.
        write(writer, *value);
    } else if constexpr (detail::isList<T>) {
        writer.open('[');
        for (const auto& item : value)
            write(writer, item);
        writer.close(']');
    } else if constexpr (detail::isMap<T>) {
        QStringList keys = value.keys();
        // The order of a `QHash` can differ between runs; sorted keys give equal maps the same
        // bytes.
        keys.sort();
        writer.open('{');
        for (const QString& key : std::as_const(keys)) {
            writer.key(key);
            write(writer, value[key]);
        }
        writer.close('}');
    } else {
        writer.open('{');
        detail::anyField<T>([&](const auto& field, size_t) {
            const auto& member = value.*field.member;
            if constexpr (detail::isOptional<std::decay_t<decltype(member)>>)
                if (!member)
                    return false;
            writer.key(field.key);
            write(writer, member);
            return false;
        });
        writer.close('}');
    }
}

template <class T> T read(Reader& reader);

namespace detail {

template <class T> T readInside(Reader& reader, auto step)
{
    try {
        return read<T>(reader);
    } catch (const DecodingError& error) {
        throw error.inside(step());
    }
}

template <class Record, class Value> void readField(Reader& reader, Record& record, const Field<Record, Value>& field)
{
    const auto key = [&] { return QString::fromUtf8(field.key.data(), field.key.size()); };
    if (!field.ignoresBadValue) {
        record.*field.member = readInside<Value>(reader, key);
        return;
    }
    // The copy stays at the start of the value while `reader` moves past it, so reading goes on at
    // the right place whatever `attempt` meets. `skip` stands outside the `try`: text that is no
    // JSON still fails the whole, while a value of the wrong kind, such as a text for a number,
    // leaves the field as it was.
    Reader attempt = reader;
    reader.skip();
    try {
        record.*field.member = read<Value>(attempt);
    } catch (const DecodingError&) {
    }
}

template <class Record> Record readRecord(Reader& reader)
{
    // Copied, as making one draws an identifier and reads the time.
    static const Record defaults{};
    Record record = defaults;
    // One bit for each field, so a record can have 64 fields at most; `set` throws beyond that.
    std::bitset<64> seen;
    for (bool going = reader.open('{'); going; going = reader.more('}')) {
        const std::string_view key = reader.key();
        // A `null` leaves the field as it is and unseen, so in a strict record it counts as
        // missing unless the field is optional.
        if (reader.null())
            continue;
        const bool known = anyField<Record>([&](const auto& field, size_t index) {
            if (field.key != key)
                return false;
            // Set before reading, so a lenient field with a bad value still counts as present. A
            // key that comes twice is read twice, and the later readable value stays.
            seen.set(index);
            readField(reader, record, field);
            // Ending the search here also matters for `key`, whose bytes may have been overwritten
            // by reading the value.
            return true;
        });
        if (!known)
            reader.skip();
    }
    anyField<Record>([&]<class Value>(const Field<Record, Value>& field, size_t index) {
        if (fields<Record>.requiresKeys && !isOptional<Value> && !seen[index])
            throw DecodingError("it is missing", QString::fromUtf8(field.key.data(), field.key.size()));
        return false;
    });
    return record;
}

} // namespace detail

template <class T> T read(Reader& reader)
{
    if constexpr (std::is_same_v<T, bool>) {
        return reader.boolean();
    } else if constexpr (std::is_same_v<T, double>) {
        return reader.number();
    } else if constexpr (std::is_same_v<T, quint64>) {
        // Has a branch of its own because values above the largest `qint64` would not fit through
        // the one below.
        return reader.unsignedNumber();
    } else if constexpr (std::is_integral_v<T>) {
        // For a `quint8`, 300 and -1 are both refused here rather than wrapped.
        if (const qint64 number = reader.signedNumber(); std::in_range<T>(number))
            return T(number);
        throw DecodingError("the number is out of range");
    } else if constexpr (HasRawValues<T>) {
        const QString text = reader.text();
        if (const auto value = fromRawValue<T>(text))
            return *value;
        throw DecodingError(QString("“%1” is not one of its values").arg(text.left(40)));
    } else if constexpr (std::is_enum_v<T>) {
        if (const T value = T(read<int>(reader)); isValid(value))
            return value;
        throw DecodingError("the number is not one of its values");
    } else if constexpr (std::is_same_v<T, QString>) {
        return reader.text();
    } else if constexpr (std::is_same_v<T, QUuid>) {
        return reader.identifier();
    } else if constexpr (std::is_same_v<T, QUrl>) {
        if (QUrl url(reader.text()); url.isValid())
            return url;
        throw DecodingError("it is not a web address");
    } else if constexpr (std::is_same_v<T, Date>) {
        return {reader.number()};
    } else if constexpr (detail::isOptional<T>) {
        return read<typename T::value_type>(reader);
    } else if constexpr (detail::isList<T>) {
        T list;
        // An item is appended only after it was read, so on failure the size of the list is that
        // item's index.
        for (bool going = reader.open('['); going; going = reader.more(']'))
            list.append(
                detail::readInside<typename T::value_type>(reader, [&] { return QString("[%1]").arg(list.size()); }));
        return list;
    } else if constexpr (detail::isMap<T>) {
        T map;
        for (bool going = reader.open('{'); going; going = reader.more('}')) {
            const QString key = QString::fromStdString(std::string(reader.key()));
            map.insert(key, detail::readInside<typename T::mapped_type>(reader, [&] { return QString(key); }));
        }
        return map;
    } else {
        return detail::readRecord<T>(reader);
    }
}

/// Throws `Error` when the value holds a number that JSON cannot say.
template <class T> QByteArray encode(const T& value)
{
    Writer writer;
    write(writer, value);
    return writer.bytes();
}

/// Throws `DecodingError`, which names the key and the reason.
template <class T> T decode(QByteArrayView bytes)
{
    Reader reader(bytes);
    T value = read<T>(reader);
    // Without this, text after the value, as in `{} x`, would pass unnoticed.
    reader.expectEnd();
    return value;
}

} // namespace lumagrid::json
