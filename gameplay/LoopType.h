#pragma once
// What a waypoint mover does at the ends of its path.
enum class LoopType { OneWay = 0, Looped = 1, PingPong = 2 };
