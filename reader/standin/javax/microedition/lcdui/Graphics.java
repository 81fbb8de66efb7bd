package javax.microedition.lcdui;

import java.util.Vector;

/** Stand-in that records the texts drawn, in order, for tests. */
public class Graphics {
    public static final int HCENTER = 1;
    public static final int VCENTER = 2;
    public static final int LEFT = 4;
    public static final int RIGHT = 8;
    public static final int TOP = 16;
    public static final int BOTTOM = 32;
    public static final int BASELINE = 64;
    public static final int SOLID = 0;
    public static final int DOTTED = 1;

    /** Every string drawn, in order (read by tests). */
    public final Vector strings = new Vector();
    private int color;
    private Font font = Font.getDefaultFont();

    public Graphics() {
    }

    public void setColor(int rgb) {
        color = rgb;
    }

    public int getColor() {
        return color;
    }

    public void setFont(Font f) {
        font = f == null ? Font.getDefaultFont() : f;
    }

    public Font getFont() {
        return font;
    }

    public void fillRect(int x, int y, int width, int height) {
    }

    public void drawRect(int x, int y, int width, int height) {
    }

    public void drawLine(int x1, int y1, int x2, int y2) {
    }

    public void drawString(String str, int x, int y, int anchor) {
        strings.addElement(str);
    }
}
