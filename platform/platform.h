// The whole engine API in one include.
#pragma once

#include "platform/core/asset.h"
#include "platform/core/clock.h"
#include "platform/core/component.h"
#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/core/main_thread.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/process_state.h"
#include "platform/core/random.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/core/scene.h"
#include "platform/core/schema.h"
#include "platform/core/time.h"
#include "platform/core/type_name.h"
