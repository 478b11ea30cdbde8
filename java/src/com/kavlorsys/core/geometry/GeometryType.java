package com.kavlorsys.core.geometry;

/** The kinds of geometry. */
public enum GeometryType {
    Point,
    Polygon,
    MultiPolygon,
    Circle,
    LineString,
    MultiPoint,
    MultiLineString,
    GeometryCollection
}
