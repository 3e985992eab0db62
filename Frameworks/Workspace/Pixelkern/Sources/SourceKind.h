#pragma once

/// The texts that say what kind of thing is captured.
namespace lumagrid::SourceKind {

inline constexpr const char* screen = "Screen";
inline constexpr const char* window = "Window";
inline constexpr const char* area = "Area";

} // namespace lumagrid::SourceKind
