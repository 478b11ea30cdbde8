package com.kavlorsys.jnitest;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertTrue;

import com.kavlorsys.core.nativecore.wrappers.Klog;
import java.util.Arrays;
import java.util.List;
import org.junit.After;
import org.junit.BeforeClass;
import org.junit.Test;

public class KlogTest {
    private static final int INITIAL_THRESHOLD = 2;

    @BeforeClass
    public static void loadLibrary() {
        NativeProbe.load();
    }

    @After
    public void restoreThreshold() {
        NativeProbe.stopLogCapture0();
        Klog.setLoggerLevel(INITIAL_THRESHOLD);
    }

    @Test
    public void javaLineCarriesTheJavaMarkerAndItsLevel() {
        Klog.setLoggerLevel(0);
        NativeProbe.startLogCapture0();
        Klog.LOG("com.example.MapActivity.onCreate", 42, "Map shown \uD83D\uDE00", 2);
        List<String> lines = Arrays.asList(NativeProbe.stopLogCapture0());
        assertEquals(1, lines.size());
        assertEquals("4", priorityOf(lines.get(0)));
        assertEquals("[K][com.example.MapActivity.onCreate:42][\u2139\uFE0Finfo] Map shown \uD83D\uDE00",
                afterTimestamp(lines.get(0)));
    }

    @Test
    public void levelsOutsideTheNamedOnesAreWrittenAsTheUnnamedLevel() {
        Klog.setLoggerLevel(0);
        NativeProbe.startLogCapture0();
        Klog.LOG("m", 1, "seven", 7);
        Klog.LOG("m", 1, "minus one", -1);
        List<String> lines = Arrays.asList(NativeProbe.stopLogCapture0());
        assertEquals(2, lines.size());
        for (String line : lines) {
            assertEquals("7", priorityOf(line));
            assertTrue(line, afterTimestamp(line).startsWith("[K][m:1][] "));
        }
    }

    @Test
    public void nullTextsAreLoggedAsEmptyTexts() {
        NativeProbe.startLogCapture0();
        Klog.LOG(null, 5, null, 4);
        List<String> lines = Arrays.asList(NativeProbe.stopLogCapture0());
        assertEquals(1, lines.size());
        assertEquals("[K][:5][\u203C\uFE0FERROR] ", afterTimestamp(lines.get(0)));
    }

    @Test
    public void thresholdSetterStoresValuesOutsideZeroToSixAsSix() {
        int[][] cases = {{10, 6}, {-1, 6}, {7, 6}, {6, 6}, {0, 0}, {3, 3}};
        for (int[] c : cases) {
            Klog.setLoggerLevel(c[0]);
            assertEquals("setLoggerLevel(" + c[0] + ")", c[1], NativeProbe.loggerLevel0());
        }
    }

    @Test
    public void thresholdFiltersJavaLinesExceptDebug() {
        Klog.setLoggerLevel(3);
        NativeProbe.startLogCapture0();
        Klog.LOG("m", 1, "info dropped", 2);
        Klog.LOG("m", 1, "warning written", 3);
        Klog.LOG("m", 1, "debug written", 1);
        List<String> lines = Arrays.asList(NativeProbe.stopLogCapture0());
        assertEquals(2, lines.size());
        assertTrue(lines.get(0), lines.get(0).endsWith("] warning written"));
        assertTrue(lines.get(1), lines.get(1).endsWith("] debug written"));
    }

    private static String priorityOf(String line) {
        return line.substring(0, line.indexOf('|'));
    }

    // After "<priority>|", the 24-character timestamp and its blank.
    private static String afterTimestamp(String line) {
        return line.substring(line.indexOf('|') + 1 + 25);
    }
}
