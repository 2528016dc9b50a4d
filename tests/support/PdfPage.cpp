/*
 * Checks printed output by passing PDF files to poppler's command-line tools and measuring the
 * rasterised page. RunTool is the single path to pdfinfo and pdftoppm. PdfPageCount parses the
 * page count from pdfinfo's output, RasterisePdfPage renders one page into a temporary folder and
 * loads it, and DarkBounds and HasRedPixels examine its pixels. ExpectCentredPicture chains these
 * together to assert a picture's size and centring.
 */
#include "PdfPage.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace kest::test {

namespace {

constexpr int kToolTimeoutMs = 60000;

bool RunTool(const QString& strProgram, const QStringList& args, QByteArray* pOutput) {
    QProcess process;
    process.start(strProgram, args);
    // On timeout the process is killed and then waited for, so it has ended before QProcess is
    // destroyed, and the run counts as failed.
    if (!process.waitForFinished(kToolTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    if (pOutput)
        *pOutput = process.readAllStandardOutput();
    // A crash and a non-zero exit code both count as failure.
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace

int PdfPageCount(const QString& strPdf) {
    QByteArray output;
    if (!RunTool(QStringLiteral("pdfinfo"), {strPdf}, &output))
        return -1;
    // MultilineOption lets ^ match the start of the Pages line wherever it falls in the output.
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
            .match(QString::fromLatin1(output));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

QImage RasterisePdfPage(const QString& strPdf, int nDpi, int nPage, bool bGrey) {
    // The folder is removed when the function returns; by then QImage has already loaded the file.
    QTemporaryDir dir;
    const QString strBase = dir.filePath(QStringLiteral("page"));
    // Giving -f and -l the same page renders only that page, and -singlefile writes strBase plus
    // an extension with no page-number suffix, which is the name loaded below.
    QStringList args = {QStringLiteral("-r"),         QString::number(nDpi), QStringLiteral("-f"),
                        QString::number(nPage),       QStringLiteral("-l"),  QString::number(nPage),
                        QStringLiteral("-singlefile")};
    if (bGrey)
        args << QStringLiteral("-gray");
    args << strPdf << strBase;
    if (!RunTool(QStringLiteral("pdftoppm"), args, nullptr))
        return {};
    // With -gray pdftoppm writes a PGM file, otherwise a PPM file.
    return QImage(strBase + (bGrey ? QStringLiteral(".pgm") : QStringLiteral(".ppm")));
}

QRect DarkBounds(const QImage& image, int nThreshold) {
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    // The bounds start out inverted, so the first dark pixel sets all four of them; nRight is
    // still -1 only when no pixel was dark.
    int nLeft = grey.width(), nTop = grey.height(), nRight = -1, nBottom = -1;
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* pLine = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x)
            if (pLine[x] < nThreshold) {
                nLeft = std::min(nLeft, x);
                nRight = std::max(nRight, x);
                nTop = std::min(nTop, y);
                nBottom = std::max(nBottom, y);
            }
    }
    // QRect built from two points includes both corners, so a single dark pixel at (5, 7) gives a
    // 1 x 1 rectangle.
    return nRight < 0 ? QRect() : QRect(QPoint(nLeft, nTop), QPoint(nRight, nBottom));
}

void ExpectCentredPicture(const QString& strPdf, QSize sizeOnScreen, float fScale,
                          QRectF rcPrintable) {
    // The screen resolution the printed picture was composed at.
    constexpr int kScreenDpi = 96;
    EXPECT_EQ(PdfPageCount(strPdf), 1) << strPdf.toStdString();
    const QImage page = RasterisePdfPage(strPdf, kScreenDpi);
    // ASSERT returns from the function, so no later check runs on a null page.
    ASSERT_FALSE(page.isNull()) << strPdf.toStdString();
    const QRect rcDark = DarkBounds(page);
    ASSERT_FALSE(rcDark.isEmpty()) << "nothing printed on " << strPdf.toStdString();
    // For example, 400 x 300 screen pixels at a scale of 0.5 should print as 200 x 150 pixels.
    const QSizeF expected = QSizeF(sizeOnScreen) * double(fScale);
    EXPECT_NEAR(rcDark.width(), expected.width(), 1.0);
    EXPECT_NEAR(rcDark.height(), expected.height(), 1.0);
    if (rcPrintable.isNull())
        rcPrintable = QRectF(0, 0, page.width(), page.height());
    // Pixel centres: a rectangle from column l to r has its middle at (l + r + 1) / 2.
    EXPECT_NEAR((rcDark.left() + rcDark.right() + 1) / 2.0, rcPrintable.center().x(), 1.0);
    // Rows are handled the same way: rows 10 to 19 give (10 + 19 + 1) / 2 = 15, the centre of the
    // span from 10 to 20.
    EXPECT_NEAR((rcDark.top() + rcDark.bottom() + 1) / 2.0, rcPrintable.center().y(), 1.0);
}

bool HasRedPixels(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            // The first pixel that passes the test ends the scan.
            if (qRed(c) > 180 && qGreen(c) < 80 && qBlue(c) < 80)
                return true;
        }
    return false;
}

} // namespace kest::test
