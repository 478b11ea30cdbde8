package com.kavlorsys.replay;

import com.kavlorsys.core.geometry.GeoMultiPolygon;
import com.kavlorsys.core.geometry.GeoPoint;
import com.kavlorsys.core.geometry.GeoPolygon;
import com.kavlorsys.core.geometry.Geometry;
import com.kavlorsys.core.geometry.GeometryType;
import com.kavlorsys.core.management.PoiManagerImpl;
import com.kavlorsys.core.management.models.Building;
import com.kavlorsys.core.management.models.Level;
import com.kavlorsys.core.management.models.MappedBeacon;
import com.kavlorsys.core.management.models.Site;
import com.kavlorsys.core.poi.models.Poi;
import com.kavlorsys.core.poi.models.PoiContainer;
import com.kavlorsys.core.positioning.model.BoundingBox;
import com.kavlorsys.core.positioning.model.CalculatedLocation;
import com.kavlorsys.core.positioning.model.Location;
import com.kavlorsys.core.site.SiteManagerImpl;
import com.kavlorsys.core.util.CppSharedPtr;
import java.io.IOException;
import java.io.Writer;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.time.Instant;
import java.time.ZoneOffset;
import java.time.format.DateTimeFormatter;
import java.util.ArrayList;
import java.util.Collections;
import java.util.Comparator;
import java.util.List;
import java.util.Locale;

/**
 * The day's track as one SVG picture beside the floor plans: a panel per level of the site (the building's
 * outline, its points of interest and mapped beacons, and the fixes reported on that level as a line with
 * dots coloured by time), and one panel "Outdoors" for the fixes without a level of the site's buildings,
 * drawn only when there are such fixes. Fixes are collected from listener threads; the floor plans are read
 * from the site manager when the picture is written.
 */
public final class TrackPicture {
    private static final int UNSET = -999999;
    private static final int OUTDOOR_TYPE = 1;
    private static final double PIXELS_PER_METRE = 14;
    private static final double MARGIN_METRES = 3;
    private static final double GAP = 24;
    private static final double TITLE_HEIGHT = 22;
    private static final double LEGEND_HEIGHT = 78;
    private static final double MIN_PANEL_WIDTH = 300;
    private static final double LEGEND_BAR_WIDTH = 420;
    // About the advance of one character of the 8-pixel labels.
    private static final double LABEL_CHAR_WIDTH = 4.6;
    private static final DateTimeFormatter CLOCK =
            DateTimeFormatter.ofPattern("HH:mm:ss", Locale.ROOT).withZone(ZoneOffset.UTC);

    private final CppSharedPtr siteManager;
    private final CppSharedPtr poiManager;
    private final int siteId;
    private final List<Fix> fixes = new ArrayList<>();

    /** Floor plans of outlines and beacons only (the points of interest need the POI manager). */
    public TrackPicture(CppSharedPtr siteManager, int siteId) {
        this(siteManager, null, siteId);
    }

    /** With the points of interest of each level drawn too; a null POI manager leaves them out. */
    public TrackPicture(CppSharedPtr siteManager, CppSharedPtr poiManager, int siteId) {
        this.siteManager = siteManager;
        this.poiManager = poiManager;
        this.siteId = siteId;
    }

    /** One fix, reported {@code seconds} into the day; a fix without a valid point is left out. */
    public synchronized void add(double seconds, CalculatedLocation location) {
        if (location == null || location.getCppSharedPtr() == null || !location.isGeoValid()) return;
        CppSharedPtr level = location.getLevel();
        CppSharedPtr building = location.getBuilding();
        if (building == null && level != null) building = new Level(level).getBuilding0(level);
        fixes.add(new Fix(seconds, location.getLat(), location.getLon(), location.getTimestamp(),
                location.getType(), buildingId(building), level == null ? UNSET : new Level(level).getIndex0(level)));
    }

    /** Writes the picture, replacing the file. */
    public void writeSvg(Path file) throws IOException {
        List<Fix> track;
        synchronized (this) {
            track = new ArrayList<>(fixes);
        }
        track.sort(Comparator.comparingDouble(fix -> fix.seconds));
        CppSharedPtr site = site();
        List<Panel> panels = readPanels(site);
        Projection projection = projectionFor(site, track);
        List<Panel> drawn = new ArrayList<>(panels);
        Panel outdoors = Panel.outdoors(panels);
        addOutdoorPois(site, outdoors);
        for (int i = 0; i < track.size(); i++) {
            panelOf(track.get(i), panels, outdoors).fixes.add(i);
        }
        if (!outdoors.fixes.isEmpty()) drawn.add(outdoors);
        try (Writer out = Files.newBufferedWriter(file, StandardCharsets.UTF_8)) {
            out.write(new Drawing(projection, track, siteTitle(site)).svg(drawn));
        }
    }

    // Reading the floor plans

    private List<Panel> readPanels(CppSharedPtr site) {
        List<Panel> panels = new ArrayList<>();
        if (site == null) return panels;
        List<Building> buildings = new Site(site).getBuildings0(site);
        if (buildings == null) return panels;
        for (Building building : buildings) {
            CppSharedPtr handle = building.getCppSharedPtr();
            if (handle == null) continue;
            List<List<double[]>> outline = rings(geometryOf(building.getGeometry0(handle)));
            List<Level> levels = new ArrayList<>(nonNull(building.getLevels0(handle)));
            levels.removeIf(level -> level.getCppSharedPtr() == null);
            levels.sort(Comparator.comparingInt(level -> level.getIndex0(level.getCppSharedPtr())));
            for (Level level : levels) {
                panels.add(readPanel(building, outline, level));
            }
        }
        return panels;
    }

    private Panel readPanel(Building building, List<List<double[]>> outline, Level level) {
        CppSharedPtr buildingHandle = building.getCppSharedPtr();
        CppSharedPtr levelHandle = level.getCppSharedPtr();
        Panel panel = new Panel(building.getInternalIdentifier0(buildingHandle), level.getIndex0(levelHandle),
                text(building.getTitle0(buildingHandle)) + " \u2014 " + text(level.getTitle0(levelHandle)));
        panel.outline.addAll(outline);
        CppSharedPtr[] beacons = new SiteManagerImpl().getMappedBeacons0(siteManager, siteId, panel.buildingId,
                panel.levelIndex);
        for (CppSharedPtr beacon : beacons == null ? new CppSharedPtr[0] : beacons) {
            Location location = beacon == null ? null : new MappedBeacon(beacon).getLocation();
            if (location != null) panel.beacons.add(new double[] {location.getLat(), location.getLon()});
        }
        if (poiManager != null) {
            for (Poi poi : pois(new PoiManagerImpl(poiManager).getPoisForLevel(levelHandle, Collections.emptyList()))) {
                panel.addPoi(poi);
            }
        }
        return panel;
    }

    private void addOutdoorPois(CppSharedPtr site, Panel outdoors) {
        if (poiManager == null || site == null) return;
        for (Poi poi : pois(new PoiManagerImpl(poiManager).getPoisForSite(site, Collections.emptyList()))) {
            Location location = poi.getLocation();
            if (location != null && location.getLevel() == null) outdoors.addPoi(poi);
        }
    }

    private static List<Poi> pois(PoiContainer container) {
        return container == null ? Collections.emptyList() : container.getPois();
    }

    private CppSharedPtr site() {
        return siteManager == null ? null : new SiteManagerImpl().getSiteFromInternalIdentifier0(siteManager, siteId);
    }

    private String siteTitle(CppSharedPtr site) {
        return site == null ? "Site " + siteId : text(new Site(site).getTitle0(site));
    }

    // The site's south-west corner, or the first fix when the site is not loaded.
    private static Projection projectionFor(CppSharedPtr site, List<Fix> track) {
        BoundingBox box = site == null ? null : new Site(site).getBoundingBox0(site);
        if (box != null) return new Projection(box.southWestLat, box.southWestLon);
        return track.isEmpty() ? new Projection(0, 0) : new Projection(track.get(0).lat, track.get(0).lon);
    }

    private static Panel panelOf(Fix fix, List<Panel> panels, Panel outdoors) {
        if (fix.type == OUTDOOR_TYPE) return outdoors;
        for (Panel panel : panels) {
            if (panel.buildingId == fix.buildingId && panel.levelIndex == fix.levelIndex) return panel;
        }
        return outdoors;
    }

    private static int buildingId(CppSharedPtr building) {
        return building == null ? UNSET : new Building(building).getInternalIdentifier0(building);
    }

    private static Geometry geometryOf(CppSharedPtr handle) {
        GeometryType type = handle == null ? null : Geometry.getType0(handle);
        if (type == null) return null;
        switch (type) {
            case Polygon:
                return new GeoPolygon(handle);
            case MultiPolygon:
                return new GeoMultiPolygon(handle);
            default:
                return null;
        }
    }

    /** The rings of a polygon or of each polygon of a multi-polygon, as lat/lon pairs; none for other kinds. */
    static List<List<double[]>> rings(Geometry geometry) {
        List<List<double[]>> rings = new ArrayList<>();
        if (geometry instanceof GeoPolygon) {
            GeoPolygon polygon = (GeoPolygon) geometry;
            rings.add(points(polygon.getOuter()));
            for (List<GeoPoint> hole : nonNull(polygon.getInners())) {
                rings.add(points(hole));
            }
        } else if (geometry instanceof GeoMultiPolygon) {
            for (GeoPolygon polygon : nonNull(((GeoMultiPolygon) geometry).getPolygons())) {
                rings.addAll(rings(polygon));
            }
        }
        rings.removeIf(ring -> ring.size() < 3);
        return rings;
    }

    private static List<double[]> points(List<GeoPoint> points) {
        List<double[]> ring = new ArrayList<>();
        for (GeoPoint point : nonNull(points)) {
            ring.add(new double[] {point.getLat(), point.getLon()});
        }
        return ring;
    }

    private static <T> List<T> nonNull(List<T> list) {
        return list == null ? Collections.emptyList() : list;
    }

    private static String text(String value) {
        return value == null ? "" : value;
    }

    // The model of the picture

    private static final class Fix {
        final double seconds;
        final double lat;
        final double lon;
        final long timestamp;
        final int type;
        final int buildingId;
        final int levelIndex;

        Fix(double seconds, double lat, double lon, long timestamp, int type, int buildingId, int levelIndex) {
            this.seconds = seconds;
            this.lat = lat;
            this.lon = lon;
            this.timestamp = timestamp;
            this.type = type;
            this.buildingId = buildingId;
            this.levelIndex = levelIndex;
        }
    }

    private static final class Room {
        final String title;
        final double lat;
        final double lon;
        final List<List<double[]>> rings;

        Room(String title, double lat, double lon, List<List<double[]>> rings) {
            this.title = title;
            this.lat = lat;
            this.lon = lon;
            this.rings = rings;
        }
    }

    private static final class Panel {
        final int buildingId;
        final int levelIndex;
        final String title;
        final boolean outdoor;
        final List<List<double[]>> outline = new ArrayList<>();
        // Outlines of the other buildings, drawn faintly for orientation.
        final List<List<double[]>> context = new ArrayList<>();
        final List<double[]> beacons = new ArrayList<>();
        final List<Room> rooms = new ArrayList<>();
        // Indices into the day's track, in time order.
        final List<Integer> fixes = new ArrayList<>();

        Panel(int buildingId, int levelIndex, String title) {
            this(buildingId, levelIndex, title, false);
        }

        private Panel(int buildingId, int levelIndex, String title, boolean outdoor) {
            this.buildingId = buildingId;
            this.levelIndex = levelIndex;
            this.title = title;
            this.outdoor = outdoor;
        }

        /** The panel of the fixes off the levels, with every building's outline once. */
        static Panel outdoors(List<Panel> levels) {
            Panel panel = new Panel(UNSET, UNSET, "Outdoors", true);
            int last = UNSET;
            for (Panel level : levels) {
                if (level.buildingId != last) panel.context.addAll(level.outline);
                last = level.buildingId;
            }
            return panel;
        }

        void addPoi(Poi poi) {
            Location location = poi.getLocation();
            if (location == null) return;
            rooms.add(new Room(text(poi.getTitle()), location.getLat(), location.getLon(), rings(poi.getGeometry())));
        }
    }

    /** Writes the SVG text of the panels: one row per building, the outdoor panel on a row of its own. */
    private static final class Drawing {
        private final Projection projection;
        private final List<Fix> track;
        private final String siteTitle;
        private final StringBuilder svg = new StringBuilder();
        private final double firstSeconds;
        private final double lastSeconds;
        // Frame of the panel being drawn, in metres.
        private double minX;
        private double maxY;

        Drawing(Projection projection, List<Fix> track, String siteTitle) {
            this.projection = projection;
            this.track = track;
            this.siteTitle = siteTitle;
            this.firstSeconds = track.isEmpty() ? 0 : track.get(0).seconds;
            this.lastSeconds = track.isEmpty() ? 0 : track.get(track.size() - 1).seconds;
        }

        String svg(List<Panel> panels) {
            double[][] frames = new double[panels.size()][];
            double width = 2 * GAP + LEGEND_BAR_WIDTH + 420;
            double y = LEGEND_HEIGHT;
            double rowX = GAP;
            double rowHeight = 0;
            double[][] origins = new double[panels.size()][];
            for (int i = 0; i < panels.size(); i++) {
                frames[i] = frame(panels.get(i));
                if (i > 0 && (panels.get(i).buildingId != panels.get(i - 1).buildingId || panels.get(i).outdoor)) {
                    y += rowHeight + GAP;
                    rowX = GAP;
                    rowHeight = 0;
                }
                origins[i] = new double[] {rowX, y};
                rowX += pixelWidth(frames[i]) + GAP;
                rowHeight = Math.max(rowHeight, TITLE_HEIGHT + pixelHeight(frames[i]));
                width = Math.max(width, rowX);
            }
            double height = y + rowHeight + GAP;
            svg.append("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
            svg.append(String.format(Locale.ROOT,
                    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\" viewBox=\"0 0 %.0f %.0f\""
                            + " font-family=\"sans-serif\">\n", width, height, width, height));
            svg.append(String.format(Locale.ROOT, "<rect width=\"%.0f\" height=\"%.0f\" fill=\"#ffffff\"/>\n",
                    width, height));
            legend();
            for (int i = 0; i < panels.size(); i++) {
                panel(panels.get(i), frames[i], origins[i][0], origins[i][1]);
            }
            svg.append("</svg>\n");
            return svg.toString();
        }

        private void legend() {
            svg.append("<g class=\"legend\">\n");
            svg.append(String.format(Locale.ROOT,
                    "<text x=\"%.0f\" y=\"26\" font-size=\"18\" font-weight=\"bold\">%s</text>\n", GAP,
                    escape(siteTitle + " \u2014 the day's track")));
            svg.append("<defs><linearGradient id=\"time\" x1=\"0\" x2=\"1\" y1=\"0\" y2=\"0\">");
            for (int stop = 0; stop <= 4; stop++) {
                svg.append(String.format(Locale.ROOT, "<stop offset=\"%.2f\" stop-color=\"%s\"/>", stop / 4.0,
                        colour(stop / 4.0)));
            }
            svg.append("</linearGradient></defs>\n");
            double barY = 40;
            svg.append(String.format(Locale.ROOT,
                    "<rect x=\"%.0f\" y=\"%.0f\" width=\"%.0f\" height=\"10\" fill=\"url(#time)\"/>\n", GAP, barY,
                    LEGEND_BAR_WIDTH));
            if (track.isEmpty()) {
                svg.append(String.format(Locale.ROOT, "<text x=\"%.0f\" y=\"%.0f\" font-size=\"11\">no fixes</text>\n",
                        GAP, barY + 26));
            } else {
                svg.append(String.format(Locale.ROOT,
                        "<text class=\"start\" x=\"%.0f\" y=\"%.0f\" font-size=\"11\">start %s</text>\n", GAP,
                        barY + 26, escape(time(track.get(0)))));
                svg.append(String.format(Locale.ROOT,
                        "<text class=\"end\" x=\"%.0f\" y=\"%.0f\" font-size=\"11\" text-anchor=\"end\">end %s</text>\n",
                        GAP + LEGEND_BAR_WIDTH, barY + 26, escape(time(track.get(track.size() - 1)))));
            }
            svg.append(String.format(Locale.ROOT,
                    "<text x=\"%.0f\" y=\"%.0f\" font-size=\"11\" fill=\"#555555\">%d fixes; outdoor fixes and fixes off"
                            + " the levels are in the panel \u201cOutdoors\u201d.</text>\n",
                    GAP + LEGEND_BAR_WIDTH + 20, barY + 9, track.size()));
            svg.append("</g>\n");
        }

        private void panel(Panel panel, double[] frame, double left, double top) {
            minX = frame[0];
            maxY = frame[3];
            double width = pixelWidth(frame);
            double height = pixelHeight(frame);
            if (panel.outdoor) {
                svg.append(String.format(Locale.ROOT, "<g class=\"panel outdoor\" transform=\"translate(%.1f,%.1f)\">\n",
                        left, top));
            } else {
                svg.append(String.format(Locale.ROOT, "<g class=\"panel\" data-building=\"%d\" data-level=\"%d\""
                        + " transform=\"translate(%.1f,%.1f)\">\n", panel.buildingId, panel.levelIndex, left, top));
            }
            svg.append(String.format(Locale.ROOT, "<text class=\"title\" x=\"0\" y=\"15\" font-size=\"13\">%s</text>\n",
                    escape(panel.title)));
            // A nested viewport clips what lies beyond the frame.
            svg.append(String.format(Locale.ROOT,
                    "<svg class=\"plan\" x=\"0\" y=\"%.0f\" width=\"%.1f\" height=\"%.1f\">\n", TITLE_HEIGHT, width,
                    height));
            svg.append(String.format(Locale.ROOT, "<rect class=\"frame\" width=\"%.1f\" height=\"%.1f\""
                    + " fill=\"%s\" stroke=\"#bbbbbb\"/>\n", width, height, panel.outdoor ? "#eef3e8" : "#f7f7f5"));
            for (List<double[]> ring : panel.context) {
                svg.append("<path class=\"building\" d=\"").append(path(Collections.singletonList(ring)))
                        .append("\" fill=\"#e4e4e0\" stroke=\"#888888\" stroke-width=\"1.5\"/>\n");
            }
            if (!panel.outline.isEmpty()) {
                svg.append("<path class=\"outline\" d=\"").append(path(panel.outline))
                        .append("\" fill=\"#ffffff\" fill-rule=\"evenodd\" stroke=\"#333333\" stroke-width=\"2.5\"/>\n");
            }
            rooms(panel.rooms);
            for (double[] beacon : panel.beacons) {
                svg.append(String.format(Locale.ROOT, "<rect class=\"beacon\" x=\"%.1f\" y=\"%.1f\" width=\"4\""
                        + " height=\"4\" fill=\"#9a9a9a\"/>\n", px(beacon[1]) - 2, py(beacon[0]) - 2));
            }
            trackOf(panel.fixes);
            svg.append("</svg>\n</g>\n");
        }

        private void rooms(List<Room> rooms) {
            for (Room room : rooms) {
                if (!room.rings.isEmpty()) {
                    svg.append("<path class=\"room\" d=\"").append(path(room.rings)).append(
                            "\" fill=\"#dfe9f4\" fill-rule=\"evenodd\" stroke=\"#7d9dc0\" stroke-width=\"1\"/>\n");
                }
            }
            for (Room room : rooms) {
                double x = px(room.lon);
                double y = py(room.lat);
                if (room.rings.isEmpty()) {
                    svg.append(String.format(Locale.ROOT,
                            "<circle class=\"poi\" cx=\"%.1f\" cy=\"%.1f\" r=\"2.5\" fill=\"#5b7fa8\"/>\n", x, y));
                }
                svg.append(String.format(Locale.ROOT, "<text class=\"label\" x=\"%.1f\" y=\"%.1f\" font-size=\"8\""
                        + " fill=\"#3d5a7a\" text-anchor=\"middle\">%s</text>\n", x, room.rings.isEmpty() ? y - 4 : y + 3,
                        escape(room.title)));
            }
        }

        // Consecutive fixes on the panel make one line; the line breaks where the day went elsewhere.
        private void trackOf(List<Integer> fixes) {
            List<Fix> segment = new ArrayList<>();
            int previous = -2;
            for (int index : fixes) {
                if (index != previous + 1) {
                    line(segment);
                    segment = new ArrayList<>();
                }
                segment.add(track.get(index));
                previous = index;
            }
            line(segment);
            for (int index : fixes) {
                Fix fix = track.get(index);
                double t = lastSeconds > firstSeconds ? (fix.seconds - firstSeconds) / (lastSeconds - firstSeconds) : 0;
                svg.append(String.format(Locale.ROOT,
                        "<circle class=\"fix\" cx=\"%.1f\" cy=\"%.1f\" r=\"3.2\" fill=\"%s\" stroke=\"#ffffff\""
                                + " stroke-width=\"0.6\"><title>%s</title></circle>\n",
                        px(fix.lon), py(fix.lat), colour(t), escape(time(fix))));
            }
        }

        private void line(List<Fix> segment) {
            if (segment.size() < 2) return;
            svg.append("<polyline class=\"track\" points=\"");
            for (Fix fix : segment) {
                svg.append(String.format(Locale.ROOT, "%.1f,%.1f ", px(fix.lon), py(fix.lat)));
            }
            svg.setLength(svg.length() - 1);
            svg.append("\" fill=\"none\" stroke=\"#444444\" stroke-opacity=\"0.6\" stroke-width=\"1.4\"/>\n");
        }

        private String path(List<List<double[]>> rings) {
            StringBuilder d = new StringBuilder();
            for (List<double[]> ring : rings) {
                for (int i = 0; i < ring.size(); i++) {
                    d.append(String.format(Locale.ROOT, "%s%.1f %.1f ", i == 0 ? "M" : "L", px(ring.get(i)[1]),
                            py(ring.get(i)[0])));
                }
                d.append("Z ");
            }
            return d.toString().trim();
        }

        // [minX, minY, maxX, maxY] in metres: what the panel holds, with a margin.
        private double[] frame(Panel panel) {
            double[] frame = {Double.MAX_VALUE, Double.MAX_VALUE, -Double.MAX_VALUE, -Double.MAX_VALUE};
            for (List<double[]> ring : panel.outline) {
                for (double[] point : ring) {
                    grow(frame, projection.x(point[1]), projection.y(point[0]));
                }
            }
            for (List<double[]> ring : panel.context) {
                for (double[] point : ring) {
                    grow(frame, projection.x(point[1]), projection.y(point[0]));
                }
            }
            for (Room room : panel.rooms) {
                // Room for the label, centred on the point.
                double halfLabel = room.title.length() * LABEL_CHAR_WIDTH / 2 / PIXELS_PER_METRE;
                double x = projection.x(room.lon);
                double y = projection.y(room.lat);
                grow(frame, x - halfLabel, y);
                grow(frame, x + halfLabel, y);
            }
            for (int index : panel.fixes) {
                grow(frame, projection.x(track.get(index).lon), projection.y(track.get(index).lat));
            }
            if (frame[0] > frame[2]) return new double[] {-10, -10, 10, 10};
            return new double[] {frame[0] - MARGIN_METRES, frame[1] - MARGIN_METRES, frame[2] + MARGIN_METRES,
                frame[3] + MARGIN_METRES};
        }

        private static void grow(double[] frame, double x, double y) {
            frame[0] = Math.min(frame[0], x);
            frame[1] = Math.min(frame[1], y);
            frame[2] = Math.max(frame[2], x);
            frame[3] = Math.max(frame[3], y);
        }

        private static double pixelWidth(double[] frame) {
            return Math.max(MIN_PANEL_WIDTH, (frame[2] - frame[0]) * PIXELS_PER_METRE);
        }

        private static double pixelHeight(double[] frame) {
            return (frame[3] - frame[1]) * PIXELS_PER_METRE;
        }

        private double px(double lon) {
            return (projection.x(lon) - minX) * PIXELS_PER_METRE;
        }

        private double py(double lat) {
            return (maxY - projection.y(lat)) * PIXELS_PER_METRE;
        }

        private String time(Fix fix) {
            String seconds = String.format(Locale.ROOT, "%.1f s", fix.seconds);
            return fix.timestamp > 0 ? seconds + " (" + CLOCK.format(Instant.ofEpochMilli(fix.timestamp)) + " UTC)"
                                     : seconds;
        }
    }

    /** Blue at the start of the day through green and yellow to red at its end. */
    static String colour(double t) {
        double hue = 240 * (1 - Math.max(0, Math.min(1, t)));
        double x = 1 - Math.abs((hue / 60) % 2 - 1);
        double[] rgb;
        if (hue < 60) {
            rgb = new double[] {1, x, 0};
        } else if (hue < 120) {
            rgb = new double[] {x, 1, 0};
        } else if (hue < 180) {
            rgb = new double[] {0, 1, x};
        } else {
            rgb = new double[] {0, x, 1};
        }
        return String.format(Locale.ROOT, "#%02x%02x%02x", Math.round(rgb[0] * 210), Math.round(rgb[1] * 210),
                Math.round(rgb[2] * 210));
    }

    /** Text for an SVG element or attribute: markup characters escaped, characters XML cannot hold dropped. */
    static String escape(String value) {
        StringBuilder out = new StringBuilder(value.length());
        value.codePoints().forEach(c -> {
            switch (c) {
                case '&':
                    out.append("&amp;");
                    break;
                case '<':
                    out.append("&lt;");
                    break;
                case '>':
                    out.append("&gt;");
                    break;
                case '"':
                    out.append("&quot;");
                    break;
                case '\'':
                    out.append("&apos;");
                    break;
                default:
                    boolean allowed = c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF)
                            || (c >= 0xE000 && c <= 0xFFFD) || c >= 0x10000;
                    if (allowed) out.appendCodePoint(c);
                    break;
            }
        });
        return out.toString();
    }
}
