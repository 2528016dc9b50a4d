#pragma once

#include <QImage>
#include <QRect>
#include <QRectF>
#include <QString>

namespace kest::test {

// Number of pages of a PDF file as poppler's pdfinfo reads it; -1 when it cannot.
int PdfPageCount(const QString& strPdf);
// One page of a PDF file rasterised by poppler's pdftoppm at nDpi, in grey or in colour; null
// on failure.
QImage RasterisePdfPage(const QString& strPdf, int nDpi, int nPage = 1, bool bGrey = true);
// The smallest rectangle holding every pixel whose grey is below nThreshold; empty if none.
QRect DarkBounds(const QImage& image, int nThreshold = 128);
// Checks the PDF of a printed circuit: one page, on which the dark pixels, rasterised at the
// screen's 96 dpi, cover sizeOnScreen x fScale pixels centred on the page (the page's own
// centre, or that of the rectangle rcPrintable in 96-dpi pixels when one is given). A pixel of
// slack allows for rounding at the picture's edges.
void ExpectCentredPicture(const QString& strPdf, QSize sizeOnScreen, float fScale = 1.0f,
                          QRectF rcPrintable = QRectF());
// Whether any pixel is clearly red (a strong red, little green and blue).
bool HasRedPixels(const QImage& image);

} // namespace kest::test
