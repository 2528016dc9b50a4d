/*
 * Builds the shared Components menu once from a fixed table of thirteen groups and inserts that
 * same menu into whichever circuit menu bar asks for it. Each group becomes a submenu of
 * picture-only items. Each group also adds its cursor command ids, in table order, to one list
 * that maps a command to a cursor resource number. A proxy style draws each item that has an icon
 * as a bare picture on grey, inverted when selected. Destroy releases the menus and the style, and
 * a later build starts from scratch.
 */
#include "PaletteMenus.h"

#include "ComponentKinds.h"
#include "ResourceArt.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

#include <algorithm>

namespace {

// Draws a menu item that carries a picture as the picture alone, the way the palette shows
// kinds; other items keep the base style.
class CPictureItemStyle : public QProxyStyle {
public:
    // Gap in pixels on each side of a picture.
    static constexpr int kMargin = 1;

    QSize sizeFromContents(ContentsType type, const QStyleOption* pOption, const QSize& size,
                           const QWidget* pWidget) const override {
        // Only normal items that carry an icon are resized; separators and text items keep the
        // base size. With this margin a 20x16 picture becomes a 22x18 item.
        if (type == CT_MenuItem)
            if (auto* pItem = qstyleoption_cast<const QStyleOptionMenuItem*>(pOption))
                if (pItem->menuItemType == QStyleOptionMenuItem::Normal && !pItem->icon.isNull()) {
                    const QSize pic = PictureSize(pItem->icon);
                    return QSize(pic.width() + 2 * kMargin, pic.height() + 2 * kMargin);
                }
        return QProxyStyle::sizeFromContents(type, pOption, size, pWidget);
    }

    void drawControl(ControlElement element, const QStyleOption* pOption, QPainter* p,
                     const QWidget* pWidget) const override {
        if (element == CE_MenuItem)
            if (auto* pItem = qstyleoption_cast<const QStyleOptionMenuItem*>(pOption))
                if (pItem->menuItemType == QStyleOptionMenuItem::Normal && !pItem->icon.isNull()) {
                    const QRect rc = pItem->rect;
                    p->fillRect(rc, QColor(192, 192, 192));
                    const QPixmap pix = pItem->icon.pixmap(PictureSize(pItem->icon));
                    p->drawPixmap(rc.left() + kMargin, rc.top() + kMargin, pix);
                    // XOR with white flips every channel over the item rectangle, margin included,
                    // which gives the inverted look.
                    if (pItem->state & State_Selected) {
                        // Selection inverts the picture, as a highlighted bitmap item does.
                        p->save();
                        p->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
                        p->fillRect(rc, Qt::white);
                        p->restore();
                    }
                    return;
                }
        QProxyStyle::drawControl(element, pOption, p, pWidget);
    }

    int pixelMetric(PixelMetric metric, const QStyleOption* pOption,
                    const QWidget* pWidget) const override {
        // A one-pixel frame and one-pixel margins keep the menu close to the size of its pictures.
        if (metric == PM_MenuPanelWidth || metric == PM_MenuHMargin || metric == PM_MenuVMargin)
            return 1;
        return QProxyStyle::pixelMetric(metric, pOption, pWidget);
    }

private:
    // Takes the first size the icon was made with, so the pixmap is drawn at its real size; an
    // icon with no listed size falls back to a square of the item height.
    static QSize PictureSize(const QIcon& icon) {
        const QList<QSize> sizes = icon.availableSizes();
        return sizes.isEmpty() ? QSize(CResourceArt::kItemHeight, CResourceArt::kItemHeight)
                               : sizes.first();
    }
};

} // namespace

const std::array<CPaletteMenus::SGroup, CPaletteMenus::kGroupCount>& CPaletteMenus::Groups() {
    // Each entry holds a title, a picture width, menu item ids, separator positions and cursor
    // ids. The cursor list can differ from the items: Transformers lists 167, 170 and 173 as
    // cursors with no menu item.
    static const std::array<SGroup, kGroupCount> kGroups = {{
        {"&Amplifier", 109, {203}, {}, {203}},
        {"App&liances",
         156,
         {143, 144, 145, 146, 149, 150, 151, 152, 153},
         {4},
         {143, 144, 145, 146, 149, 150, 151, 152, 153}},
        {"&Capacitors", 203, {184, 185, 186, 187, 188, 189}, {}, {184, 185, 186, 187, 188, 189}},
        {"Conn&ections",
         152,
         {154, 155, 156, 157, 162, 163, 164, 165, 166},
         {4, 6, 10},
         {154, 155, 156, 157, 159, 160, 162, 163, 164, 165, 166}},
        {"&Diodes", 125, {190, 191, 192, 193, 194}, {}, {190, 191, 192, 193, 194}},
        {"&Inductors", 124, {195, 196, 197, 198}, {}, {195, 196, 197, 198}},
        {"Instru&ments", 138, {130, 131, 132, 133, 134}, {4}, {130, 131, 132, 133, 134}},
        {"&Power Supply", 151, {135, 136, 137}, {2}, {135, 136, 137}},
        {"&Resistors",
         144,
         {138, 139, 140, 141, 142, 147, 148},
         {5},
         {138, 139, 140, 141, 142, 147, 148}},
        {"&Signal Source", 152, {199, 200, 201, 202}, {3}, {199, 200, 201, 202}},
        {"Te&xt", 80, {204}, {}, {204}},
        {"&Transformers",
         212,
         {168, 169, 171, 172, 174, 175},
         {},
         {167, 168, 169, 170, 171, 172, 173, 174, 175}},
        {"Tra&nsistors",
         182,
         {176, 177, 178, 179, 180, 181, 182, 183},
         {},
         {176, 177, 178, 179, 180, 181, 182, 183}},
    }};
    return kGroups;
}

CPaletteMenus& CPaletteMenus::Instance() {
    static CPaletteMenus menus;
    return menus;
}

int CPaletteMenus::PictureWidth(int nCommandId) {
    // The first group whose items list the id wins; ids that appear only in a cursor list give 0.
    for (const SGroup& g : Groups())
        if (std::find(g.items.begin(), g.items.end(), nCommandId) != g.items.end())
            return g.nPictureWidth;
    return 0;
}

void CPaletteMenus::BuildComponentsMenu(QMenuBar* pMenuBar, QObject* pCommandTarget) {
    // Null bars are ignored, and the count check keeps a second call from inserting the menu
    // twice.
    if (!pMenuBar || pMenuBar->actions().size() > 4)
        return;
    if (!m_pComponents) {
        m_pStyle = new CPictureItemStyle;
        // The menu has no parent, so clearing a menu bar or deleting a frame leaves it alive until
        // Destroy deletes it.
        m_pComponents = new QMenu(QStringLiteral("&Components"));
        for (const SGroup& g : Groups()) {
            auto* pSub = new QMenu(QString::fromLatin1(g.szTitle), m_pComponents);
            pSub->setStyle(m_pStyle);
            for (int nId : g.items) {
                QAction* pAction = pSub->addAction(QString());
                pAction->setIcon(
                    QIcon(QPixmap::fromImage(CResourceArt::PalettePicture(nId, g.nPictureWidth))));
                pAction->setIconText(QString::fromLatin1(PaletteName(nId)));
                pAction->setToolTip(QString::fromLatin1(PaletteName(nId)));
                pAction->setData(nId);
                pAction->setObjectName(QStringLiteral("cmd%1").arg(nId));
                // Without a target, the items exist but do nothing.
                if (pCommandTarget)
                    QObject::connect(
                        pAction, &QAction::triggered, pCommandTarget, [pCommandTarget, nId] {
                            // OnCommand is called by name, so the target must expose it as an
                            // invokable method taking one int, as CMainFrame does; this call does
                            // not pass through ExecuteCommand.
                            QMetaObject::invokeMethod(pCommandTarget, "OnCommand", Q_ARG(int, nId));
                        });
            }
            // Each insertion re-reads the actions, so later positions count the separators already
            // added. For Connections, nine items with {4, 6, 10} get separators before the fifth
            // item, before the sixth and before the last. A position past the end appends.
            for (int nPos : g.separators) {
                const QList<QAction*> actions = pSub->actions();
                QAction* pSep = new QAction(pSub);
                pSep->setSeparator(true);
                pSub->insertAction(nPos < actions.size() ? actions[nPos] : nullptr, pSep);
            }
            // Cursor ids accumulate group by group, so a command's cursor index depends on every
            // earlier group; the thirteen lists hold 73 ids in all, matching kCursorCount.
            m_cursorTable.insert(m_cursorTable.end(), g.cursors.begin(), g.cursors.end());
            m_pComponents->addMenu(pSub);
            m_submenus.push_back(pSub);
        }
    }
    const QList<QAction*> bar = pMenuBar->actions();
    // Goes before the third entry, which is Window on the circuit bar; a bar with two entries or
    // fewer gets it at the end.
    pMenuBar->insertMenu(bar.size() > 2 ? bar[2] : nullptr, m_pComponents);
    pMenuBar->update();
}

void CPaletteMenus::EnableGroups(bool bEnable) {
    // Greys each group's entry within the Components menu; the Components entry on the bar itself
    // is not touched.
    for (QMenu* pSub : m_submenus)
        pSub->menuAction()->setEnabled(bEnable);
}

void CPaletteMenus::Destroy() {
    delete m_pComponents; // deletes the submenus it parents
    m_pComponents = nullptr;
    m_submenus.clear();
    // Emptied so that CursorResource returns -1 until the menus are built again.
    m_cursorTable.clear();
    delete m_pStyle;
    m_pStyle = nullptr;
}

int CPaletteMenus::CursorResource(int nCommandId) const {
    // Amplifier's 203 is first in the list and yields 732; Appliances' 143, second, yields 733; an
    // id in no cursor list yields -1.
    const auto it = std::find(m_cursorTable.begin(), m_cursorTable.end(), nCommandId);
    if (it == m_cursorTable.end())
        return -1;
    return kFirstCursor + int(it - m_cursorTable.begin());
}
