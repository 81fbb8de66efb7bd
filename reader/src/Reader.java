import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.CommandListener;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Displayable;
import javax.microedition.lcdui.TextBox;
import javax.microedition.lcdui.TextField;
import javax.microedition.midlet.MIDlet;
import javax.microedition.rms.RecordStore;

/**
 * The e-book reader: one page of the book at a time, paged with the keys, with a jump to any page;
 * the last page read is kept in the suite's record store for the next start.
 */
public class Reader extends MIDlet implements CommandListener {
    private static final String STORE = "Reader";

    private PageView view;
    private TextBox jumpBox;
    private Command exitCommand;
    private Command jumpCommand;
    private Command okCommand;
    private Command backCommand;

    protected void startApp() {
        if (view == null) {
            view = new PageView(new Book(), loadLastPage());
            exitCommand = new Command("\u9000\u51fa", Command.EXIT, 1);   // 退出
            jumpCommand = new Command("\u8df3\u9875", Command.SCREEN, 2); // 跳页
            okCommand = new Command("\u786e\u5b9a", Command.OK, 1);       // 确定
            backCommand = new Command("\u8fd4\u56de", Command.BACK, 2);   // 返回
            view.addCommand(exitCommand);
            view.addCommand(jumpCommand);
            view.setCommandListener(this);
        }
        Display.getDisplay(this).setCurrent(view);
    }

    protected void pauseApp() {
        saveLastPage();
    }

    protected void destroyApp(boolean unconditional) {
        saveLastPage();
    }

    public void commandAction(Command c, Displayable d) {
        if (c == exitCommand) {
            saveLastPage();
            notifyDestroyed();
        } else if (c == jumpCommand) {
            // "第几页" with the page count as a hint
            jumpBox = new TextBox("\u7b2c\u51e0\u9875 (1-" + view.pageCount() + ")", "", 6, TextField.NUMERIC);
            jumpBox.addCommand(okCommand);
            jumpBox.addCommand(backCommand);
            jumpBox.setCommandListener(this);
            Display.getDisplay(this).setCurrent(jumpBox);
        } else if (c == okCommand) {
            int page = 0;
            try {
                page = Integer.parseInt(jumpBox.getString());
            } catch (NumberFormatException e) {
                page = 0;
            }
            if (page > 0) view.showPage(page - 1);
            Display.getDisplay(this).setCurrent(view);
        } else if (c == backCommand) {
            Display.getDisplay(this).setCurrent(view);
        }
    }

    private int loadLastPage() {
        int page = 0;
        try {
            RecordStore store = RecordStore.openRecordStore(STORE, true);
            if (store.getNumRecords() > 0) {
                byte[] b = store.getRecord(1);
                if (b != null && b.length >= 4)
                    page = ((b[0] & 0xFF) << 24) | ((b[1] & 0xFF) << 16) | ((b[2] & 0xFF) << 8) | (b[3] & 0xFF);
            }
            store.closeRecordStore();
        } catch (Exception e) {
            page = 0;
        }
        return page;
    }

    private void saveLastPage() {
        if (view == null) return;
        int page = view.page();
        byte[] b = new byte[] {(byte) (page >> 24), (byte) (page >> 16), (byte) (page >> 8), (byte) page};
        try {
            RecordStore store = RecordStore.openRecordStore(STORE, true);
            if (store.getNumRecords() > 0) store.setRecord(1, b, 0, 4);
            else store.addRecord(b, 0, 4);
            store.closeRecordStore();
        } catch (Exception e) {
            // nothing to do on a phone whose store is full: the book opens at its start next time
        }
    }
}
