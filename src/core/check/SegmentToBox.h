#pragma once
// Distances in the plane, table inches: of a point to a segment and to a rectangle, and
// of a segment to a rectangle (0 when it enters it).

namespace torvelix::sim {

double pointToSegment(double px, double py, double ax, double ay, double bx, double by);
double pointToBox(double px, double py, double minX, double minY, double maxX, double maxY);
// How far the segment from a to b stays from the rectangle (0 when it enters it).
double segmentToBox(double ax, double ay, double bx, double by, double minX, double minY, double maxX, double maxY);

} // namespace torvelix::sim
