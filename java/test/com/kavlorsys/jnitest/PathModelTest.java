package com.kavlorsys.jnitest;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertNotNull;
import static org.junit.Assert.assertNull;
import static org.junit.Assert.assertSame;
import static org.junit.Assert.assertTrue;

import com.kavlorsys.core.augmentedreality.model.ARPathNode;
import com.kavlorsys.core.geojson.Feature;
import com.kavlorsys.core.pathfinding.model.GraphNode;
import com.kavlorsys.core.pathfinding.model.Path;
import com.kavlorsys.core.pathfinding.model.PathDirection;
import com.kavlorsys.core.pathfinding.model.PathDirectionType;
import com.kavlorsys.core.pathfinding.model.PathNode;
import com.kavlorsys.core.positioning.model.Location;
import com.kavlorsys.core.util.CppSharedPtr;
import java.util.List;
import org.junit.BeforeClass;
import org.junit.Test;

public class PathModelTest {
    private static final String NIL = "00000000-0000-0000-0000-000000000000";
    private static final String ELEVATOR_GROUP = "6f1c2a3b-4d5e-4f60-8a7b-9c0d1e2f3a4b";
    private static final String NODE = "{\"type\":\"Feature\",\"geometry\":{\"type\":\"Point\",\"coordinates\":[6.6282248,"
            + "46.5220882]},\"properties\":{\"fid\":\"0a1b2c3d-0000-4000-8000-00000000abcd\",\"typeCode\":\"lift\","
            + "\"sid\":42,\"bid\":101,\"lvl\":0,\"portalGroupId\":\"" + ELEVATOR_GROUP + "\","
            + "\"neighbors\":[{\"fid\":\"0a1b2c3d-0000-4000-8000-00000000abce\",\"speed\":1.0}]}}";

    @BeforeClass
    public static void loadLibrary() {
        NativeProbe.load();
    }

    @Test
    public void aPathReadsBackEveryFieldAndSurvivesItsBinaryForm() {
        assertSame("a feature destination comes back as a feature", Feature.class,
                new Path(PathProbe.samplePath0(true)).getDestination().getClass());
        Path path = new Path(PathProbe.samplePath0(false));
        assertSame(Location.class, path.getSource().getClass());
        assertSame(Location.class, path.getDestination().getClass());
        List<PathNode> nodes = path.getNodes();
        assertEquals(3, nodes.size());
        assertTrue(path.getMetroNodes().isEmpty());
        assertEquals(2, path.getDirectionNodes().size());
        assertEquals(30.0, path.getWalkingDistance(), 0.0);
        assertEquals(89.0, path.getTravelTime(), 0.0);
        assertEquals(1.0, path.getTravelTimeInMinutes(), 0.0);

        PathNode elevator = nodes.get(1);
        assertTrue(elevator.isPortal());
        assertEquals("lift", elevator.getTypeCode());
        assertEquals(ELEVATOR_GROUP, elevator.getPortalGroupId());
        assertEquals(12.5, elevator.getTravelTime(), 0.0);
        assertFalse(nodes.get(0).isPortal());
        assertEquals("graph-node", nodes.get(0).getTypeCode());
        assertEquals(NIL, nodes.get(0).getPortalGroupId());
        assertTrue("each list element is a copy", elevator.isEqual(path.getNodes().get(1)));
        assertFalse(elevator.isEqual(nodes.get(0)));

        List<PathDirection> directions = path.getDirections();
        PathDirection up = directions.get(0);
        assertEquals(PathDirectionType.PORTAL_UP, up.getDirectionType());
        assertEquals("Take Elevator A up to Level 2", up.getMessage());
        assertEquals("lift", up.getNodeType());
        assertEquals(1.1f, up.getDistance(), 0.0f);
        assertEquals(14.0f, up.getDuration(), 0.0f);
        assertEquals(0.0f, up.getOrientation(), 0.0f);
        assertNotNull(up.getLocation());
        assertEquals(PathDirectionType.DESTINATION, directions.get(1).getDirectionType());

        Path copy = Path.deserialize(path.serialize());
        assertFalse("a copy is another native path", copy.isEqual(path));
        assertTrue(new Path(path.getCppSharedPtr()).isEqual(path));
        assertEquals(3, copy.getNodes().size());
        assertTrue(copy.getNodes().get(1).isEqual(elevator));
        assertEquals(2, copy.getDirections().size());
        assertEquals("Destination", copy.getDirections().get(1).getMessage());
        assertEquals(path.getTravelTime(), copy.getTravelTime(), 0.0);
        assertSame(Location.class, copy.getDestination().getClass());
        assertArrayEquals(path.serialize(), copy.serialize());
    }

    @Test
    public void pathEndsThatAreNodesComeBackAsTheirNodeClassesAndReadAsNodes() {
      Path path = new Path(PathProbe.nodeEndedPath0());
      Object source = path.getSource();
      Object destination = path.getDestination();
      assertNotNull("a path node source", source);
      assertNotNull("an AR path node destination", destination);
      assertSame(PathNode.class, source.getClass());
      assertSame(ARPathNode.class, destination.getClass());
      PathNode elevator = (PathNode) source;
      assertTrue(elevator.isPortal());
      assertEquals(ELEVATOR_GROUP, elevator.getPortalGroupId());
      assertTrue(elevator.isEqual((PathNode) path.getSource()));
      ARPathNode arrival = (ARPathNode) destination;
      assertEquals(3.0f, arrival.getARLocation().getX(), 0.0f);
      assertTrue(arrival.isEqual(ARPathNode.deserialize(arrival.serialize())));
    }

    @Test
    public void nodeBinaryFormsComeBackOnlyAsTheirOwnClass() {
        PathNode elevator = new Path(PathProbe.samplePath0(false)).getNodes().get(1);
        String serialized = elevator.serialize();
        assertTrue("the form carries zero bytes", serialized.indexOf('\0') >= 0);
        PathNode back = PathNode.deserialize(serialized);
        assertNotNull(back);
        assertTrue(back.isEqual(elevator));

        GraphNode graphNode = new GraphNode(PathProbe.graphNode0(NODE));
        assertTrue(graphNode.isPortal());
        assertEquals(ELEVATOR_GROUP, graphNode.getPortalGroupId());
        GraphNode graphBack = GraphNode.deserialize(graphNode.serialize());
        assertNotNull(graphBack);
        assertTrue(graphBack.isEqual(graphNode));

        assertNull("a graph node is no path node", PathNode.deserialize(graphNode.serialize()));
        assertNull("a path node is no graph node", GraphNode.deserialize(serialized));
        assertNull(PathNode.deserialize(serialized.substring(0, 6)));
    }

    @Test
    public void conversionsAndTheDirectionFactory() {
        assertEquals(3.28084, Path.getDistanceInFeet0(1.0), 0.0);
        assertEquals(0.000621371, Path.getDistanceInMiles0(1.0), 0.0);
        assertEquals(3.28084, PathDirection.getDistanceInFeet0(1.0), 0.0);
        assertEquals(0.000621371, PathDirection.getDistanceInMiles0(1.0), 0.0);

        Location location = (Location) new Path(PathProbe.samplePath0(false)).getSource();
        Object[][] cases = {
            {11, PathDirectionType.DESTINATION},
            {0, PathDirectionType.SLIGHT_LEFT},
            {13, PathDirectionType.NONE},
            {-1, PathDirectionType.NONE},
        };
        for (Object[] c : cases) {
            PathDirection made = new PathDirection(PathDirection.createCppPathDirection(location, "lift", (Integer) c[0],
                    "message", 0.5f, 2.0f, 3.0f));
            assertEquals(c[1], made.getDirectionType());
            assertEquals("lift", made.getNodeType());
            assertEquals(2.0f, made.getDistance(), 0.0f);
        }
        assertNull(PathDirection.createCppPathDirection(new Location(null), "lift", 1, "m", 0f, 0f, 0f));
    }

    @Test
    public void missingHandlesGiveTheNeutralValue() {
        Path none = new Path(null);
        assertNull(none.getNodes());
        assertNull(none.getSource());
        assertEquals(0.0, none.getTravelTimeInMinutes(), 0.0);
        assertTrue("two missing paths are the same", none.isEqual(new Path(null)));
        assertFalse(none.isEqual(new Path(PathProbe.samplePath0(false))));
        assertFalse(new PathNode(null).isPortal());
        assertNull(new PathDirection(null).getDirectionType());
        assertNull(PathNode.deserialize(null));
        CppSharedPtr empty = Path.deserialize0(new byte[0]);
        assertNotNull("a path handle whatever the read gave", empty);
        assertTrue(new Path(empty).getNodes().isEmpty());
    }
}
