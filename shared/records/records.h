#pragma once
// Every engine record with its layouts and converters.

#include "shared/records/assignment.h"
#include "shared/records/display.h"
#include "shared/records/drawing_object.h"
#include "shared/records/font_options.h"
#include "shared/records/highlighted_area.h"
#include "shared/records/ladindex.h"
#include "shared/records/multicell.h"
#include "shared/records/panel.h"
#include "shared/records/power.h"
#include "shared/records/project_access.h"
#include "shared/records/search.h"
#include "shared/records/sound.h"
#include "shared/records/symbol.h"
#include "shared/records/wire.h"
