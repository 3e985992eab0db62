#pragma once

#include "TickshutterFeature.h"

#include <Stylekit/Stylekit.h>

/// The controls that the full and the compact setup are made of. Each keeps itself up to date.
namespace lumagrid::SetupControls {

using Store = StoreOf<TickshutterFeature>;

/// The chosen source, with the ways to choose another.
QWidget* sourceCard(const Store& store);
QWidget* count(const Store& store);
QWidget* interval(const Store& store, const QString& title);
QWidget* duration(const Store& store);
QWidget* endTime(const Store& store);
QWidget* countdown(const Store& store);
/// The key by name, a recorder for any other, and a way to clear it.
QWidget* key(const Store& store);
QWidget* exportFolder(const Store& store);
/// The start button, below the reason why it cannot be pressed when there is one.
QWidget* start(const Store& store);

} // namespace lumagrid::SetupControls
