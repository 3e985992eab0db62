#pragma once

#include <string_view>
#include <tuple>

namespace lumagrid::json {

template <class Record, class Value> struct Field {
    std::string_view key;
    Value Record::* member;
    bool ignoresBadValue = false;
};

template <class... Fields> struct FieldList {
    bool requiresKeys;
    std::tuple<Fields...> list;
};

/// A record's coding, from which both directions follow. Absent optionals are left out, and `null` reads as absent.
template <class Record> inline constexpr auto fields = nullptr;

/// Reading needs every key whose field is not optional.
template <class... Fields> constexpr FieldList<Fields...> strict(Fields... list)
{
    return {true, {list...}};
}

/// A missing key leaves its field at the record's default.
template <class... Fields> constexpr FieldList<Fields...> tolerant(Fields... list)
{
    return {false, {list...}};
}

template <class Record, class Value> constexpr Field<Record, Value> field(std::string_view key, Value Record::* member)
{
    return {key, member};
}

/// A field that keeps its default when its value cannot be read.
template <class Record, class Value>
constexpr Field<Record, Value> lenientField(std::string_view key, Value Record::* member)
{
    return {key, member, true};
}

} // namespace lumagrid::json
