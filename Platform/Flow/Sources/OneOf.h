#pragma once

#include <memory>
#include <optional>
#include <variant>

namespace lumagrid {

/// An immutable value of one of the cases, shared between copies.
///
/// It stands where `std::variant` would: copying one of those instantiates code for every case of every nested action,
/// which made up most of what the compiler did for a view.
template <class... Cases> class OneOf {
    template <class Case> static constexpr bool has = (__is_same(Case, Cases) || ...);

public:
    template <class Case>
        requires has<Case>
    OneOf(Case value)
        : m_index(indexOf<Case>()), m_value(static_cast<const void*>(new Case(std::move(value))), &destroy<Case>)
    {}

    template <class... Wanted> bool is() const { return ((m_index == indexOf<Wanted>()) || ...); }
    /// Null when it is another case.
    template <class Case> const Case* as() const { return is<Case>() ? &unchecked<Case>() : nullptr; }

    /// Calls `visitor`, which must take every case, and converts its answer to `Result`.
    template <class Result = void, class Visitor> Result visit(const Visitor& visitor) const
    {
        static constexpr Result (*calls[])(const Visitor&, const void*) = {&call<Result, Visitor, Cases>...};
        return calls[m_index](visitor, m_value.get());
    }

    bool operator==(const OneOf& other) const
    {
        return ((is<Cases>() && other.is<Cases>() && unchecked<Cases>() == other.unchecked<Cases>()) || ...);
    }

private:
    template <class Case> static consteval int indexOf()
    {
        static_assert(has<Case>, "This is not one of the cases.");
        int index = 0;
        (void)((__is_same(Case, Cases) || (++index, false)) || ...);
        return index;
    }
    template <class Case> static void destroy(const void* value) { delete static_cast<const Case*>(value); }
    template <class Result, class Visitor, class Case> static Result call(const Visitor& visitor, const void* value)
    {
        return visitor(*static_cast<const Case*>(value));
    }
    template <class Case> const Case& unchecked() const { return *static_cast<const Case*>(m_value.get()); }

    int m_index;
    std::shared_ptr<const void> m_value;
};

} // namespace lumagrid
