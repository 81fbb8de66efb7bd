import java.io.ByteArrayOutputStream;
import java.io.File;
import java.io.InputStream;
import java.lang.reflect.Method;
import java.net.URL;
import java.net.URLClassLoader;
import java.nio.file.Files;
import java.util.ArrayList;
import java.util.List;
import java.util.jar.JarFile;
import javax.microedition.lcdui.Canvas;
import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Displayable;
import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.TextBox;
import javax.microedition.midlet.MIDlet;
import javax.microedition.rms.RecordStore;

/**
 * Runs the reader of an e-book archive on the JVM over the recording stand-in of lcdui and rms:
 * pages through the whole book with the keys and checks every page against the archive's index,
 * jumps to a page, and starts the reader again to see the last page read restored.
 *
 * Checks the suite too: the manifest names the suite and an icon the archive holds. A volume of a
 * book made of several shows its number before the page number ("卷 2/12 · 35/120").
 *
 * Arguments: pairs of an archive and its text as UTF-16LE code units. Prints "OK" or the first fault.
 */
public final class ReaderHarness {
    private static final int KEY_UP = -1;
    private static final int KEY_DOWN = -2;
    private static final int[] WIDTHS = {
        3, 3, 6, 8, 7, 9, 8, 3, 4, 4, 9, 7, 3, 5, 3, 6, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 3, 3, 6, 6, 6, 7,
        11, 7, 7, 7, 7, 7, 7, 7, 7, 3, 7, 7, 7, 10, 8, 7, 7, 8, 7, 7, 7, 7, 8, 11, 8, 7, 6, 4, 6, 4, 7, 6,
        3, 7, 7, 6, 7, 7, 5, 7, 7, 3, 4, 7, 3, 11, 7, 7, 7, 7, 5, 6, 5, 7, 8, 11, 7, 7, 6, 5, 3, 5, 8, 14};

    private final File archive;
    private final String text;
    private final int[] index;
    private final String volume; // "卷 2/12 · " or ""

    private ReaderHarness(File archive, String text, int[] index, String volume) {
        this.archive = archive;
        this.text = text;
        this.index = index;
        this.volume = volume;
    }

    public static void main(String[] args) throws Exception {
        try {
            for (int a = 0; a + 1 < args.length; a += 2) {
                try {
                    check(args[a], args[a + 1]);
                } catch (AssertionError e) {
                    throw new AssertionError(args[a] + ": " + e.getMessage());
                }
            }
            System.out.println("OK");
        } catch (AssertionError e) {
            System.out.println("FAULT: " + e.getMessage());
            System.exit(1);
        }
    }

    private static void check(String archivePath, String textPath) throws Exception {
        File archive = new File(archivePath);
        byte[] raw = Files.readAllBytes(new File(textPath).toPath());
        StringBuilder text = new StringBuilder();
        for (int i = 0; i + 1 < raw.length; i += 2) text.append((char) ((raw[i] & 0xFF) | ((raw[i + 1] & 0xFF) << 8)));
        int[] index;
        String volume = "";
        try (JarFile jar = new JarFile(archive)) {
            byte[] b = read(jar.getInputStream(jar.getEntry("i")));
            index = new int[b.length / 4];
            for (int i = 0; i < index.length; i++)
                index[i] = (b[4 * i] & 0xFF) | (b[4 * i + 1] & 0xFF) << 8 | (b[4 * i + 2] & 0xFF) << 16 | (b[4 * i + 3] & 0xFF) << 24;
            if (jar.getEntry("v") != null) {
                byte[] v = read(jar.getInputStream(jar.getEntry("v")));
                volume = "\u5377 " + ((v[0] & 0xFF) | (v[1] & 0xFF) << 8) + "/" + ((v[2] & 0xFF) | (v[3] & 0xFF) << 8) + " \u00b7 ";
            }
            java.util.jar.Attributes main = jar.getManifest().getMainAttributes();
            check(main.getValue("MIDlet-Name") != null && !main.getValue("MIDlet-Name").isEmpty(), "a suite name");
            String[] midlet = main.getValue("MIDlet-1").split(",");
            check(midlet.length == 3 && midlet[2].trim().equals("Reader"), "MIDlet-1 runs Reader");
            String icon = midlet[1].trim();
            if (icon.startsWith("/")) icon = icon.substring(1);
            check(icon.isEmpty() || jar.getEntry(icon) != null, "the icon " + icon + " is in the archive");
        }
        new ReaderHarness(archive, text.toString(), index, volume).run();
    }

    private void run() throws Exception {
        final int pages = index[0];
        check(pages >= 3, "the test book needs three pages or more, has " + pages);
        RecordStore.reset();

        MIDlet reader = start();
        Canvas view = currentCanvas(reader);
        expectPage(view, 0, pages);
        for (int k = 1; k < pages; k++) {
            press(view, KEY_DOWN);
            expectPage(view, k, pages);
        }
        press(view, KEY_DOWN); // the last page stays
        expectPage(view, pages - 1, pages);
        press(view, KEY_UP);
        expectPage(view, pages - 2, pages);

        // Jump to page 3 with the command and the number box.
        command(reader, view, "\u8df3\u9875");
        Displayable box = Display.getDisplay(reader).getCurrent();
        check(box instanceof TextBox, "the jump command shows a number box");
        ((TextBox) box).setString("3");
        command(reader, box, "\u786e\u5b9a");
        check(Display.getDisplay(reader).getCurrent() == view, "back on the page after the jump");
        expectPage(view, 2, pages);

        // A restart: the application manager ends the MIDlet and starts a fresh one from the archive.
        call(reader, "destroyApp", new Class[] {boolean.class}, new Object[] {Boolean.TRUE});
        MIDlet again = start();
        check(again != reader, "a new MIDlet");
        Canvas second = currentCanvas(again);
        check(second != view, "a new page view");
        expectPage(second, 2, pages);
    }

    private MIDlet start() throws Exception {
        URLClassLoader loader = new URLClassLoader(new URL[] {archive.toURI().toURL()}, ReaderHarness.class.getClassLoader());
        Class<?> c = Class.forName("Reader", true, loader);
        check(c.getClassLoader() == loader, "Reader comes from the archive");
        MIDlet m = (MIDlet) c.getDeclaredConstructor().newInstance();
        call(m, "startApp", new Class[0], new Object[0]);
        return m;
    }

    private static Canvas currentCanvas(MIDlet m) {
        Displayable d = Display.getDisplay(m).getCurrent();
        check(d instanceof Canvas, "the reader shows a canvas");
        return (Canvas) d;
    }

    private static void press(Canvas view, int key) throws Exception {
        Method m = Canvas.class.getDeclaredMethod("keyPressed", int.class);
        m.setAccessible(true);
        m.invoke(view, key);
    }

    private static void command(MIDlet reader, Displayable d, String label) {
        for (Object o : d.commands) {
            Command c = (Command) o;
            if (c.getLabel().equals(label)) {
                d.listener.commandAction(c, d);
                return;
            }
        }
        throw new AssertionError("no command " + label);
    }

    private static Object call(Object target, String name, Class<?>[] types, Object[] args) throws Exception {
        Method m = MIDlet.class.getDeclaredMethod(name, types);
        m.setAccessible(true);
        return m.invoke(target, args);
    }

    private void expectPage(Canvas view, int page, int pages) throws Exception {
        Graphics g = new Graphics();
        Method paint = Canvas.class.getDeclaredMethod("paint", Graphics.class);
        paint.setAccessible(true);
        paint.invoke(view, g);
        List<String> drawn = new ArrayList<>();
        for (Object o : g.strings) drawn.add((String) o);
        check(!drawn.isEmpty(), "page " + (page + 1) + " draws something");
        String status = drawn.remove(drawn.size() - 1);
        String expectedStatus = volume + (page + 1) + "/" + pages;
        check(status.equals(expectedStatus), "page number " + status + ", expected " + expectedStatus);
        int start = page == 0 ? 0 : index[page];
        int end = index[page + 1];
        List<String> expected = cut(text.substring(start, end));
        check(expected.size() <= 8, "at most eight lines a page");
        List<String> shown = new ArrayList<>();
        for (String line : expected)
            if (!line.isEmpty()) shown.add(line);
        check(drawn.equals(shown), "page " + (page + 1) + " draws " + drawn + ", its text is " + shown);
        StringBuilder joined = new StringBuilder();
        for (String line : drawn) {
            check(width(line.replaceAll(" +$", "")) <= 126, "line wider than 126: " + line);
            joined.append(line);
        }
        check(joined.toString().equals(text.substring(start, end).replace("\r", "").replace("\n", "")),
              "page " + (page + 1) + " is not exactly its part of the text");
    }

    // Lines of a page's text: a CR ends a line, LF is ignored, a line holds at most 126 units. A word
    // of Latin letters that does not fit goes whole to the next line when the line has a space (or a
    // Chinese character) before it; a space that does not fit stays at the end of its line.
    private static List<String> cut(String page) {
        List<String> lines = new ArrayList<>();
        StringBuilder line = new StringBuilder();
        for (int i = 0; i < page.length(); i++) {
            char c = page.charAt(i);
            if (c == '\n') continue;
            if (c == '\r') {
                lines.add(line.toString());
                line.setLength(0);
                continue;
            }
            if (width(line.toString()) + width(c) > 126) {
                if (c == ' ') {
                    lines.add(line.append(c).toString());
                    line.setLength(0);
                    continue;
                }
                int cut = line.length();
                if (latin(c) && line.length() > 0 && latin(line.charAt(line.length() - 1))) {
                    int k = line.length();
                    while (k > 0 && latin(line.charAt(k - 1))) k--;
                    if (k > 0 && width(line.substring(k)) + width(c) <= 126) cut = k;
                }
                lines.add(line.substring(0, cut));
                line.delete(0, cut);
            }
            line.append(c);
        }
        if (line.length() > 0) lines.add(line.toString());
        return lines;
    }

    private static boolean latin(char c) {
        return c < 256 && c != ' ';
    }

    private static int width(char c) {
        return c >= 256 ? 14 : c >= 32 && c < 128 ? WIDTHS[c - 32] : 6;
    }

    private static int width(String s) {
        int w = 0;
        for (int i = 0; i < s.length(); i++) w += width(s.charAt(i));
        return w;
    }

    private static byte[] read(InputStream in) throws Exception {
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        byte[] b = new byte[4096];
        int n;
        while ((n = in.read(b)) > 0) out.write(b, 0, n);
        in.close();
        return out.toByteArray();
    }

    private static void check(boolean ok, String what) {
        if (!ok) throw new AssertionError(what);
    }
}
