#pragma once

#include <QString>

#include <stdexcept>

namespace lumagrid {

/// A failure whose `what()` is a sentence fit to show.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message) : std::runtime_error(message.toStdString()) {}
};

} // namespace lumagrid
