package com.kavlorsys.replay;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.stream.Stream;

/**
 * The content the day's backend serves: a copy of the sample site's content whose client configuration
 * switches analytics on, so that the day's searches and navigation are recorded and go out.
 * Usage as a program: DayContent sampleContentFolder targetFolder
 */
public final class DayContent {
    private static final String OPENING = "{\"globalConfiguration\": {";

    private DayContent() {}

    /** Copies the content folder to the target folder, with analytics enabled. */
    public static void write(Path source, Path target) throws IOException {
        try (Stream<Path> paths = Files.walk(source)) {
            for (Path path : (Iterable<Path>) paths::iterator) {
                Path copy = target.resolve(source.relativize(path).toString());
                if (Files.isDirectory(path)) {
                    Files.createDirectories(copy);
                } else {
                    Files.copy(path, copy);
                }
            }
        }
        Path configurations = target.resolve("configurations.json");
        String text = new String(Files.readAllBytes(configurations), StandardCharsets.UTF_8);
        if (!text.startsWith(OPENING)) throw new IOException("unexpected client configuration: " + configurations);
        text = OPENING + "\"analyticsConfiguration\": {\"isEnabled\": true}, " + text.substring(OPENING.length());
        Files.write(configurations, text.getBytes(StandardCharsets.UTF_8));
    }

    public static void main(String[] args) throws IOException {
        if (args.length != 2) {
            System.err.println("usage: DayContent sampleContentFolder targetFolder");
            System.exit(2);
        }
        write(Paths.get(args[0]), Paths.get(args[1]));
    }
}
