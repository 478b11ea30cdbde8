package com.kavlorsys.demo;

import com.kavlorsys.core.positioning.model.CalculatedLocation;
import com.kavlorsys.core.util.CppSharedPtr;

/** Stands in for the replay's track picture until it is on this branch; draws nothing. */
final class TrackPicture {
    TrackPicture(CppSharedPtr siteManager, int siteId) {}

    synchronized void add(double seconds, CalculatedLocation location) {}

    void writeSvg(java.nio.file.Path file) throws java.io.IOException {
        System.out.println("\n-- (no track picture on this build)");
    }
}
