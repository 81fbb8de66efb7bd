package javax.microedition.lcdui;

import java.util.Hashtable;
import javax.microedition.midlet.MIDlet;

/** Stand-in: one display per MIDlet, remembering what is shown. */
public class Display {
    private static final Hashtable displays = new Hashtable();
    private Displayable current;

    private Display() {
    }

    public static Display getDisplay(MIDlet m) {
        Display d = (Display) displays.get(m);
        if (d == null) {
            d = new Display();
            displays.put(m, d);
        }
        return d;
    }

    public Displayable getCurrent() {
        return current;
    }

    public void setCurrent(Displayable next) {
        current = next;
    }

    public boolean isColor() {
        return false;
    }

    public int numColors() {
        return 4096;
    }

    public void callSerially(Runnable r) {
        r.run();
    }
}
