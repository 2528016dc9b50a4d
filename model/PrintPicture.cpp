#include "PrintPicture.h"

#include "ComponentList.h"
#include "TextList.h"
#include "VonnDoc.h"
#include "WireList.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kFallbackDpi = 96;
// Far beyond any page; keeps the picture's rectangle clear of integer overflow.
constexpr double kMaxPrintedSize = double(1 << 30);

int PrintedSize(int nScreenPixels, int nPrinterDpi, int nScreenDpi, float fScale) {
    if (nScreenDpi <= 0)
        nScreenDpi = kFallbackDpi;
    const double fSize = double(qint64(nScreenPixels) * nPrinterDpi) / nScreenDpi * double(fScale);
    if (!(fSize > 0.0))
        return 0;
    return int(std::trunc(std::min(fSize, kMaxPrintedSize)));
}

int PageOffset(int nPage, int nPrinted) {
    return nPrinted < nPage ? (nPage - nPrinted) / 2 : 0;
}

} // namespace

CRect CPrintPicture::ItemBounds(const CVonnDoc& doc) {
    // A list without items adds nothing, so that items far from the origin are all that
    // counts.
    bool bAny = false;
    CRect rc;
    auto unite = [&](const CRect& r) {
        rc = bAny ? rc.United(r) : r;
        bAny = true;
    };
    if (!doc.m_pComponents->IsEmpty())
        unite(doc.m_pComponents->BoundingRect());
    if (!doc.m_pWires->IsEmpty()) {
        // A wire's box runs from vertex to vertex, but its line covers the pixel of its last
        // column and row too; without it a wire along the far edge would not be printed.
        CRect r = doc.m_pWires->BoundingRect();
        r.right += 1;
        r.bottom += 1;
        unite(r);
    }
    if (!doc.m_pTexts->IsEmpty())
        unite(doc.m_pTexts->GetBounds());
    return rc;
}

SPrintLayout CPrintPicture::Layout(const CRect& rcItems, QSize screenDpi, QSize printerDpi,
                                   QSize pageSize, float fScale) {
    SPrintLayout layout;
    layout.rcItems = rcItems;
    if (layout.IsBlank())
        return layout;
    layout.nWidth = PrintedSize(rcItems.Width(), printerDpi.width(), screenDpi.width(), fScale);
    layout.nHeight = PrintedSize(rcItems.Height(), printerDpi.height(), screenDpi.height(), fScale);
    layout.ptOrigin = QPoint(PageOffset(pageSize.width(), layout.nWidth),
                             PageOffset(pageSize.height(), layout.nHeight));
    return layout;
}

QImage CPrintPicture::Compose(CVonnDoc& doc, const CRect& rcItems) {
    if (rcItems.IsEmpty())
        return {};
    QImage image(rcItems.Width(), rcItems.Height(), QImage::Format_RGB32);
    if (image.isNull())
        return {};
    image.fill(Qt::white);
    QPainter painter(&image);
    // The picture starts at the items' top-left corner; the items themselves stay put.
    painter.translate(-rcItems.left, -rcItems.top);
    doc.m_pComponents->DrawAll(painter);
    doc.m_pWires->DrawAll(painter);
    doc.m_pTexts->DrawAll(painter, true);
    return image;
}

void CPrintPicture::DrawPage(CVonnDoc& doc, QPainter& painter, const SPrintLayout& layout,
                             bool bSmooth) {
    if (layout.IsBlank() || layout.nWidth <= 0 || layout.nHeight <= 0)
        return;
    const QImage picture = Compose(doc, layout.rcItems);
    if (picture.isNull())
        return;
    painter.save();
    // A PDF keeps the picture without lossy compression.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, bSmooth);
    painter.setRenderHint(QPainter::LosslessImageRendering, true);
    painter.drawImage(QRect(layout.ptOrigin, QSize(layout.nWidth, layout.nHeight)), picture);
    painter.restore();
}
