import javax.microedition.lcdui.Canvas;
import javax.microedition.lcdui.Font;
import javax.microedition.lcdui.Graphics;

/** One page of the book on the screen: eight lines and "page/pages" below them, after the volume. */
final class PageView extends Canvas {
    private final Book book;
    private int page;

    PageView(Book book, int page) {
        this.book = book;
        this.page = 0;
        showPage(page);
    }

    int page() {
        return page;
    }

    int pageCount() {
        return book.pageCount();
    }

    void showPage(int number) {
        int last = book.pageCount() - 1;
        if (number > last) number = last;
        if (number < 0) number = 0;
        page = number;
        repaint();
    }

    protected void keyPressed(int keyCode) {
        int action = 0;
        try {
            action = getGameAction(keyCode);
        } catch (IllegalArgumentException e) {
            action = 0;
        }
        if (action == DOWN || action == RIGHT || action == FIRE || keyCode == KEY_NUM3 || keyCode == KEY_POUND) {
            showPage(page + 1);
        } else if (action == UP || action == LEFT || keyCode == KEY_NUM1 || keyCode == KEY_STAR) {
            showPage(page - 1);
        } else if (keyCode == KEY_NUM0) {
            showPage(0);
        } else if (keyCode == KEY_NUM9) {
            showPage(book.pageCount() - 1);
        }
    }

    protected void keyRepeated(int keyCode) {
        keyPressed(keyCode);
    }

    protected void paint(Graphics g) {
        int width = getWidth();
        int height = getHeight();
        g.setColor(0xFFFFFF);
        g.fillRect(0, 0, width, height);
        g.setColor(0x000000);
        Font font = Font.getFont(Font.FACE_SYSTEM, Font.STYLE_PLAIN, Font.SIZE_SMALL);
        g.setFont(font);
        int lineHeight = (height - font.getHeight()) / Book.PAGE_LINES;
        if (lineHeight < font.getHeight()) lineHeight = font.getHeight();
        String[] lines = book.lines(page);
        for (int i = 0; i < lines.length; i++) {
            if (lines[i].length() > 0) g.drawString(lines[i], 1, i * lineHeight, Graphics.TOP | Graphics.LEFT);
        }
        int pages = book.pageCount();
        g.drawString(book.volumeLabel() + (pages == 0 ? 0 : page + 1) + "/" + pages, width - 1, height,
                     Graphics.BOTTOM | Graphics.RIGHT);
    }
}
