// The manager's one connection point, for IZARFrameWorkSink. The manager never sends anything
// through it; it keeps the sinks that advise it until they unadvise or the manager goes.
#pragma once

#include "hostapi/framework_sink.h"
#include "module/sink_connection_point.h"

using FrameWorkSinkConnectionPoint = SinkConnectionPoint<IZARFrameWorkSink>;
