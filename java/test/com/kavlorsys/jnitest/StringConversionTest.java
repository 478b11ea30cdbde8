package com.kavlorsys.jnitest;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;

import java.nio.charset.StandardCharsets;
import org.junit.BeforeClass;
import org.junit.Test;

public class StringConversionTest {
    private static final String GRINNING_FACE = "\uD83D\uDE00"; // U+1F600, outside the basic plane

    @BeforeClass
    public static void loadLibrary() {
        NativeProbe.load();
    }

    @Test
    public void textsSurviveTheRoundTrip() {
        String[] texts = {"", "Gate 12", "Caf\u00E9 \u20AC", "Level 2 " + GRINNING_FACE + " lifts",
                "\uD83C\uDFF3\uFE0F\u200D\uD83C\uDF08", "a\u0000b"};
        for (String text : texts) {
            assertEquals(text, NativeProbe.echo0(text));
        }
        assertEquals("", NativeProbe.echo0(null));
    }

    @Test
    public void javaTextsBecomeStandardUtf8() {
        String[] texts = {"Gate 12", "Caf\u00E9 \u20AC", GRINNING_FACE, "a\u0000b"};
        for (String text : texts) {
            assertArrayEquals(text, text.getBytes(StandardCharsets.UTF_8), NativeProbe.utf8Of0(text));
        }
        assertArrayEquals("a lone surrogate becomes U+FFFD", bytes(0xEF, 0xBF, 0xBD), NativeProbe.utf8Of0("\uD83D"));
    }

    @Test
    public void libraryTextsReachJavaThroughUtf16() {
        assertEquals(GRINNING_FACE, NativeProbe.stringFromUtf8Bytes0(bytes(0xF0, 0x9F, 0x98, 0x80)));
        // Modified UTF-8 that came in with content: the surrogate halves join again.
        assertEquals(GRINNING_FACE, NativeProbe.stringFromUtf8Bytes0(bytes(0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80)));
        assertEquals("x\uFFFDy", NativeProbe.stringFromUtf8Bytes0(bytes('x', 0xFF, 'y')));
    }

    private static byte[] bytes(int... values) {
        byte[] out = new byte[values.length];
        for (int i = 0; i < values.length; i++) {
            out[i] = (byte) values[i];
        }
        return out;
    }
}
