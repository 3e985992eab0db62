#pragma once

// Everything that a view is built from.

#include "Button.h"
#include "Card.h"
#include "Choices.h"
#include "EmptyNotice.h"
#include "Fields.h"
#include "Indicators.h"
#include "Label.h"
#include "Layout.h"
#include "Localization.h"
#include "Sheet.h"
#include "Symbols.h"
#include "WorkspaceResizeDivider.h"
#include "WorkspaceTheme.h"
