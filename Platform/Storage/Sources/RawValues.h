#pragma once

#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace lumagrid {

/// The text that stands for each case of an enumeration, in declaration order.
template <class Enum> inline constexpr auto rawValues = nullptr;

template <class Enum>
concept HasRawValues = requires { rawValues<Enum>.size(); };

template <HasRawValues Enum> QString rawValue(Enum value)
{
    return QString::fromUtf8(rawValues<Enum>[size_t(value)]);
}

template <HasRawValues Enum> QList<Enum> allCases()
{
    QList<Enum> cases;
    for (size_t index = 0; index < rawValues<Enum>.size(); ++index)
        cases.append(Enum(index));
    return cases;
}

/// The case whose raw value is exactly `text`.
template <HasRawValues Enum> std::optional<Enum> fromRawValue(const QString& text)
{
    for (size_t index = 0; index < rawValues<Enum>.size(); ++index)
        if (text == rawValues<Enum>[index])
            return Enum(index);
    return std::nullopt;
}

} // namespace lumagrid
