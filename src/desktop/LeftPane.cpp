/*
 * Builds a pane with a fixed 20-pixel caption label over a single-selection tree. They are stacked
 * with no margins and one pixel between them, and the tree takes all the remaining height.
 */
#include "desktop/LeftPane.h"

#include <QApplication>
#include <QHeaderView>
#include <QVBoxLayout>

#include "desktop/PlainText.h"

CLeftPane::CLeftPane(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    m_caption = NewPlainLabel(this); // a phone folder's name
    // The object name lets the style sheet below apply to this label only.
    m_caption->setObjectName(QStringLiteral("caption"));
    m_caption->setFixedHeight(20);
    // Button face with a raised edge, the text inset 2 pixels and 6 more on the left.
    m_caption->setStyleSheet(QStringLiteral("QLabel#caption { background: palette(button); color: black;"
                                            " border: 1px solid; border-color: palette(light) palette(dark)"
                                            " palette(dark) palette(light); padding: 0 2px 0 8px; }"));
    // Uses the font Qt gives message boxes, so the caption matches dialog text rather than the
    // pane's own font.
    m_caption->setFont(QApplication::font("QMessageBox"));
    m_tree = new QTreeWidget(this);
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(true);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(m_caption);
    layout->addWidget(m_tree, 1);
}
