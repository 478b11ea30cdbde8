package com.kavlorsys.jnitest;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertTrue;

import com.kavlorsys.core.management.PoiManagerImpl;
import com.kavlorsys.core.poi.models.Poi;
import com.kavlorsys.core.positioning.model.CalculatedLocation;
import com.kavlorsys.core.util.CppSharedPtr;
import com.kavlorsys.replay.FloorArea;
import com.kavlorsys.replay.TrackPicture;
import java.io.File;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.TreeMap;
import javax.xml.parsers.DocumentBuilderFactory;
import org.junit.AfterClass;
import org.junit.BeforeClass;
import org.junit.Test;
import org.w3c.dom.Document;
import org.w3c.dom.Element;
import org.w3c.dom.Node;
import org.w3c.dom.NodeList;

/** The day's track drawn over the sample site's floor plans. */
public class TrackPictureTest {
    private static final int INDOOR = 3;
    private static final int OUTDOOR = 1;
    private static final String OUTDOORS = "outdoors";
    private static OfflineSampleSite sample;

    @BeforeClass
    public static void startOffline() throws Exception {
        sample = new OfflineSampleSite("fr");
    }

    @AfterClass
    public static void stop() {
        sample.stop();
    }

    @Test
    public void eachFixLandsInThePanelOfItsLevelAndOutdoorFixesInTheirOwn() throws Exception {
        TrackPicture picture = new TrackPicture(sample.kavlor.getCppSiteManager0(sample.core),
                sample.kavlor.getCppPoiManager0(sample.core), OfflineSampleSite.SITE);
        picture.add(0.0, fix(-15, 7, -1, -1, OUTDOOR));
        picture.add(2.0, fix(5, 5, OfflineSampleSite.BUILDING_A, 0, INDOOR));
        picture.add(9.5, fix(45, 5, OfflineSampleSite.BUILDING_B, 1, INDOOR));
        picture.add(7.0, fix(50, 6, OfflineSampleSite.BUILDING_B, 1, INDOOR));

        Map<String, Element> panels = panels(write(picture));
        assertEquals(Arrays.asList("101/0", "101/1", "101/2", "102/0", "102/1", OUTDOORS),
                new ArrayList<>(panels.keySet()));
        Map<String, Integer> expected = new HashMap<>();
        expected.put("101/0", 1);
        expected.put("102/1", 2);
        expected.put(OUTDOORS, 1);
        for (Map.Entry<String, Element> panel : panels.entrySet()) {
            List<Element> fixes = elements(panel.getValue(), "circle", "fix");
            assertEquals(panel.getKey(), (int) expected.getOrDefault(panel.getKey(), 0), fixes.size());
            Element plan = elements(panel.getValue(), "svg", "plan").get(0);
            for (Element fix : fixes) {
                assertTrue(panel.getKey() + " holds its fix", within(fix, plan));
            }
        }
        assertTrue("in time order, whatever the order of arrival",
                elements(panels.get("102/1"), "circle", "fix").get(0).getTextContent().startsWith("7.0 s"));
        assertTrue(text(panels.get("101/0"), "title").startsWith("Bâtiment principal"));
        assertTrue("the rooms of each level", labels(panels.get("102/1")).contains("Salle Lavaux"));
        assertTrue(!labels(panels.get("101/0")).contains("Salle Lavaux"));
        assertTrue(labels(panels.get(OUTDOORS)).contains("Parvis"));
    }

    @Test
    public void withoutFixesEveryLevelIsDrawnAndNoOutdoorPanel() throws Exception {
        TrackPicture picture = new TrackPicture(sample.kavlor.getCppSiteManager0(sample.core), OfflineSampleSite.SITE);
        Map<String, Element> panels = panels(write(picture));
        assertEquals(Arrays.asList("101/0", "101/1", "101/2", "102/0", "102/1"), new ArrayList<>(panels.keySet()));
        assertTrue("the building outline", !elements(panels.get("102/0"), "path", "outline").isEmpty());
        assertTrue("the mapped beacons", !elements(panels.get("102/0"), "rect", "beacon").isEmpty());
    }

    @Test
    public void aFloorAreaTellsHowFarAPointLiesFromTheRoom() {
        Poi lavaux = new PoiManagerImpl(sample.kavlor.getCppPoiManager0(sample.core))
                .getPoiWithExternalIdentifier(sample.site(), "B1-P03");
        FloorArea room = new FloorArea(lavaux.getGeometry());  // 54.2,1.5 - 57.5,4.8
        double[][] cases = {  // x, y, metres
            {55.85, 3.15, 0}, {54.3, 1.6, 0}, {52.2, 3.15, 2.0}, {55.85, 0.5, 1.0}, {60.0, 6.8, Math.hypot(2.5, 2.0)},
        };
        for (double[] c : cases) {
            double lat = OfflineSampleSite.latitudeAt(c[1]);
            double lon = OfflineSampleSite.longitudeAt(c[0]);
            assertEquals(c[0] + ", " + c[1], c[2], room.metresTo(lat, lon), 0.02);
            assertEquals(c[0] + ", " + c[1], c[2] == 0, room.contains(lat, lon));
        }
        assertTrue("no geometry, no area", new FloorArea(null).isEmpty());
    }

    private static CalculatedLocation fix(double x, double y, int buildingId, int levelIndex, int type) {
        CppSharedPtr building = buildingId < 0 ? null : sample.building(buildingId);
        CppSharedPtr level = buildingId < 0 ? null : sample.level(buildingId, levelIndex);
        return new CalculatedLocation(CalculatedLocation.createCalculatedLocation0(
                OfflineSampleSite.latitudeAt(y), OfflineSampleSite.longitudeAt(x), sample.site(), building, level,
                type, 2, 2.0, 90.0, 10.0, 1, 1_700_000_000_000L));
    }

    private static Document write(TrackPicture picture) throws Exception {
        Path file = Files.createTempFile("velmora-track", ".svg");
        File written = file.toFile();
        written.deleteOnExit();
        picture.writeSvg(file);
        DocumentBuilderFactory factory = DocumentBuilderFactory.newInstance();
        factory.setNamespaceAware(true);
        return factory.newDocumentBuilder().parse(written);
    }

    // The panels by "building/level", or "outdoors".
    private static Map<String, Element> panels(Document svg) {
        Map<String, Element> panels = new TreeMap<>();
        for (Element panel : elements(svg.getDocumentElement(), "g", "panel")) {
            String key = panel.getAttribute("class").contains("outdoor") ? OUTDOORS
                    : panel.getAttribute("data-building") + "/" + panel.getAttribute("data-level");
            assertEquals("one panel for " + key, null, panels.put(key, panel));
        }
        return panels;
    }

    private static boolean within(Element fix, Element plan) {
        double x = Double.parseDouble(fix.getAttribute("cx"));
        double y = Double.parseDouble(fix.getAttribute("cy"));
        return x >= 0 && y >= 0 && x <= Double.parseDouble(plan.getAttribute("width"))
                && y <= Double.parseDouble(plan.getAttribute("height"));
    }

    private static List<String> labels(Element panel) {
        List<String> labels = new ArrayList<>();
        for (Element label : elements(panel, "text", "label")) {
            labels.add(label.getTextContent());
        }
        return labels;
    }

    private static String text(Element panel, String cssClass) {
        return elements(panel, "text", cssClass).get(0).getTextContent();
    }

    private static List<Element> elements(Element root, String name, String cssClass) {
        List<Element> found = new ArrayList<>();
        NodeList nodes = root.getElementsByTagNameNS("http://www.w3.org/2000/svg", name);
        for (int i = 0; i < nodes.getLength(); i++) {
            Node node = nodes.item(i);
            if (Arrays.asList(((Element) node).getAttribute("class").split(" ")).contains(cssClass)) {
                found.add((Element) node);
            }
        }
        return found;
    }
}
