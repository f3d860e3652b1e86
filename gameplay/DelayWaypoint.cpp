/*
 * Lists Delay as the one reflected field of the waypoint marker.
 */
#include "gameplay/DelayWaypoint.h"

#include "platform/Fields.h"

void DelayWaypoint::Reflect(platform::TypeBuilder<DelayWaypoint>& b) { b.Field<&DelayWaypoint::Delay>(); }
