#pragma once

namespace lumagrid {

/// One visitor made of a lambda for each case of a variant.
template <class... Lambdas> struct Overloaded : Lambdas... {
    using Lambdas::operator()...;
};

} // namespace lumagrid
