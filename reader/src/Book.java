import java.io.IOException;
import java.io.InputStream;

/**
 * The book in the suite: the page index "i" (page count, the start of every page after the
 * first, the number of code units) and the text in entries "0", "1", ... of 8,192 UTF-16LE code
 * units each, one of them held in memory at a time. A volume of a book made of several also holds
 * "v": its number and the number of volumes.
 */
final class Book {
    static final int LINE_WIDTH = 126;
    static final int PAGE_LINES = 8;
    private static final int CHUNK_SHIFT = 13; // 8,192 code units

    // Widths of the code units 32 to 127 in screen units, the same table the index was cut with.
    private static final byte[] WIDTHS = {
        3, 3, 6, 8, 7, 9, 8, 3, 4, 4, 9, 7, 3, 5, 3, 6,
        7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 3, 3, 6, 6, 6, 7,
        11, 7, 7, 7, 7, 7, 7, 7, 7, 3, 7, 7, 7, 10, 8, 7,
        7, 8, 7, 7, 7, 7, 8, 11, 8, 7, 6, 4, 6, 4, 7, 6,
        3, 7, 7, 6, 7, 7, 5, 7, 7, 3, 4, 7, 3, 11, 7, 7,
        7, 7, 5, 6, 5, 7, 8, 11, 7, 7, 6, 5, 3, 5, 8, 14
    };

    private int pages;
    private int volume;  // from 1; 0 when the book is one archive
    private int volumes;
    private int[] ends = new int[0]; // page k runs from ends[k - 1] (0 for the first) to ends[k]
    private char[] chunk;
    private int chunkNumber = -1;

    Book() {
        try {
            InputStream in = open("/i");
            if (in == null) return;
            int count = readInt(in);
            if (count < 0) count = 0;
            int[] list = new int[count];
            int n = 0;
            while (n < count) {
                int v = readInt(in);
                if (v < 0) break;
                list[n++] = v;
            }
            in.close();
            ends = list;
            pages = n; // a short index: only the pages it describes
        } catch (IOException e) {
            pages = 0;
        }
        try {
            InputStream in = open("/v");
            if (in != null) {
                int v = in.read() | in.read() << 8;
                int n = in.read() | in.read() << 8;
                in.close();
                if (v > 0 && n > 1 && v <= n) {
                    volume = v;
                    volumes = n;
                }
            }
        } catch (IOException e) {
            volume = 0;
        }
    }

    /** "卷 2/12 · " for a volume of a book made of several, else nothing. */
    String volumeLabel() {
        return volume == 0 ? "" : "\u5377 " + volume + "/" + volumes + " \u00b7 ";
    }

    int pageCount() {
        return pages;
    }

    static int width(char c) {
        if (c >= 256) return 14;
        if (c >= 32 && c < 128) return WIDTHS[c - 32];
        return 6;
    }

    /**
     * The lines of a page (0 from the first), at most PAGE_LINES, cut as the index cuts them: a CR
     * ends a line, LF is nothing; a Latin word that does not fit moves to the next line when the
     * line could break earlier (after a space or a Chinese character); a space that does not fit
     * stays at the end of its line; Chinese text breaks before the character that does not fit.
     */
    String[] lines(int page) {
        String[] out = new String[PAGE_LINES];
        if (page < 0 || page >= pages) return new String[0];
        int start = page == 0 ? 0 : ends[page - 1];
        int end = ends[page];
        int n = 0;
        int width = 0;
        int sinceBreak = 0;
        int breakAt = -1; // the line's length after its last chance to break, -1 none
        char previous = 0;
        StringBuffer line = new StringBuffer();
        for (int j = start; j < end && n < PAGE_LINES; j++) {
            char c = charAt(j);
            if (c == 10) continue;
            if (c == 13) {
                out[n++] = line.toString();
                line = new StringBuffer();
                width = sinceBreak = 0;
                breakAt = -1;
                previous = 0;
                continue;
            }
            int w = width(c);
            if (width + w > LINE_WIDTH) {
                if (c == ' ') {
                    line.append(c);
                    out[n++] = line.toString();
                    line = new StringBuffer();
                    width = sinceBreak = 0;
                    breakAt = -1;
                    previous = 0;
                    continue;
                }
                String moved = "";
                if (isWord(c) && isWord(previous) && breakAt >= 0 && sinceBreak + w <= LINE_WIDTH) {
                    int keep = breakAt;
                    moved = line.toString().substring(keep);
                    line.setLength(keep);
                    width = sinceBreak;
                } else {
                    width = 0;
                }
                out[n++] = line.toString();
                line = new StringBuffer(moved);
                breakAt = -1;
                if (n == PAGE_LINES) break;
            }
            line.append(c);
            width += w;
            sinceBreak += w;
            previous = c;
            if (c == ' ' || c >= 256) {
                breakAt = line.length();
                sinceBreak = 0;
            }
        }
        if (line.length() > 0 && n < PAGE_LINES) out[n++] = line.toString();
        String[] result = new String[n];
        System.arraycopy(out, 0, result, 0, n);
        return result;
    }

    private static boolean isWord(char c) {
        return c < 256 && c != ' ' && c != 10 && c != 13 && c != 0;
    }

    private char charAt(int index) {
        int number = index >> CHUNK_SHIFT;
        if (number != chunkNumber) load(number);
        int at = index & ((1 << CHUNK_SHIFT) - 1);
        return chunk != null && at < chunk.length ? chunk[at] : ' ';
    }

    private void load(int number) {
        chunk = null;
        chunkNumber = number;
        try {
            InputStream in = open("/" + number);
            if (in == null) return;
            char[] units = new char[1 << CHUNK_SHIFT];
            int n = 0;
            byte[] buffer = new byte[1024];
            int pending = -1; // low byte waiting for its high byte
            int got;
            while (n < units.length && (got = in.read(buffer, 0, buffer.length)) > 0) {
                for (int i = 0; i < got && n < units.length; i++) {
                    int b = buffer[i] & 0xFF;
                    if (pending < 0) {
                        pending = b;
                    } else {
                        units[n++] = (char) (pending | (b << 8));
                        pending = -1;
                    }
                }
            }
            in.close();
            if (n < units.length) {
                char[] shorter = new char[n];
                System.arraycopy(units, 0, shorter, 0, n);
                units = shorter;
            }
            chunk = units;
        } catch (IOException e) {
            chunk = null;
        }
    }

    private InputStream open(String name) {
        return getClass().getResourceAsStream(name);
    }

    /** An unsigned 32-bit little-endian number as an int; -1 at the end of the stream. */
    private static int readInt(InputStream in) throws IOException {
        int v = 0;
        for (int i = 0; i < 4; i++) {
            int b = in.read();
            if (b < 0) return -1;
            v |= b << (8 * i);
        }
        return v;
    }
}
