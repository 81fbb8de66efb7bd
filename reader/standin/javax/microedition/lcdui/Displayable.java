package javax.microedition.lcdui;

import java.util.Vector;

/** Stand-in: keeps its commands and listener so a test can press them. */
public abstract class Displayable {
    /** The commands added, in order (read by tests). */
    public final Vector commands = new Vector();
    /** The listener set (read by tests). */
    public CommandListener listener;

    Displayable() {
    }

    public void addCommand(Command cmd) {
        if (!commands.contains(cmd)) commands.addElement(cmd);
    }

    public void removeCommand(Command cmd) {
        commands.removeElement(cmd);
    }

    public void setCommandListener(CommandListener l) {
        listener = l;
    }

    public boolean isShown() {
        return true;
    }
}
