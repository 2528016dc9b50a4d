/*
 * Implements the Text Properties dialog on top of CPropertyDialog's field table, and the
 * font-and-colour chooser that the dialog opens. Fill copies a CText into the field values and the
 * font and colour members. OnFont converts the stored height to device units, runs the chooser or
 * the test hook, and converts back. Store writes it all to the item. MulDiv, PointsToDevice and
 * DeviceToPoints do the rounded height conversions.
 */
#include "TextDlg.h"

#include "Text.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QFontInfo>
#include <QFormLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

using F = SFieldDesc;

constexpr SRadioDesc kAlignments[] = {{1031, "&Left"}, {1032, "&Center"}, {1033, "&Right"}};
// The order must match EField: text is 0, the font button 1 and the alignment 2.
constexpr F kTextFields[] = {
    {.kind = F::MultiLineText, .nId = 1014, .szCaption = "Input text :"},
    {.kind = F::Button, .nId = 1028, .szCaption = "&Font ..."},
    {.kind = F::Radio, .szCaption = " Text  Align ", .radios = kAlignments}};
constexpr SDialogDesc kTextDlg{"CTextDlg", 731, "Text Properties", kTextFields};

// Heights beyond any font's are kept away from overflowing the conversions.
constexpr int kMaxHeight = 1 << 20;

// The colours of the font chooser's colour list, as 0x00BBGGRR.
struct SNamedColour {
    const char* szName;
    uint32_t cr;
};
constexpr SNamedColour kColours[] = {
    {"Black", 0x000000},  {"Maroon", 0x000080},  {"Green", 0x008000}, {"Olive", 0x008080},
    {"Navy", 0x800000},   {"Purple", 0x800080},  {"Teal", 0x808000},  {"Gray", 0x808080},
    {"Silver", 0xC0C0C0}, {"Red", 0x0000FF},     {"Lime", 0x00FF00},  {"Yellow", 0x00FFFF},
    {"Blue", 0xFF0000},   {"Fuchsia", 0xFF00FF}, {"Aqua", 0xFFFF00},  {"White", 0xFFFFFF},
};

// Red is the low byte, so 0x0000FF gives pure red and 0xFF0000 pure blue.
QColor ToQColor(uint32_t cr) {
    return QColor(int(cr & 0xff), int((cr >> 8) & 0xff), int((cr >> 16) & 0xff));
}

QIcon Swatch(uint32_t cr) {
    QPixmap pixmap(16, 12);
    pixmap.fill(ToQColor(cr));
    QPainter p(&pixmap);
    p.setPen(Qt::black);
    p.drawRect(0, 0, 15, 11);
    return QIcon(pixmap);
}

// The font dialog with a colour list below it, as one window.
class CFontChooser : public QDialog {
public:
    CFontChooser(const QFont& font, uint32_t crText, QWidget* pParent) : QDialog(pParent) {
        setWindowTitle(QStringLiteral("Font"));
        setObjectName(QStringLiteral("CFontChooser"));
        auto* pLayout = new QVBoxLayout(this);
        m_pFonts = new QFontDialog(this);
        // With no buttons and as a plain widget, the font dialog sits inside this window, whose
        // own buttons end it.
        m_pFonts->setOptions(QFontDialog::DontUseNativeDialog | QFontDialog::NoButtons);
        m_pFonts->setWindowFlags(Qt::Widget);
        m_pFonts->setCurrentFont(font);
        m_pFonts->installEventFilter(this);
        pLayout->addWidget(m_pFonts);
        auto* pForm = new QFormLayout;
        m_pColours = new QComboBox(this);
        m_pColours->setObjectName(QStringLiteral("colour"));
        for (const SNamedColour& c : kColours)
            m_pColours->addItem(Swatch(c.cr), QString::fromLatin1(c.szName), uint(c.cr));
        // Only the low 24 bits are looked up. A colour not in the list, such as 0x123456, gets a
        // "Custom" entry holding the full value, so OK keeps it.
        int nIndex = m_pColours->findData(uint(crText & 0xFFFFFF));
        if (nIndex < 0) {
            m_pColours->addItem(Swatch(crText), QStringLiteral("Custom"), uint(crText));
            nIndex = m_pColours->count() - 1;
        }
        m_pColours->setCurrentIndex(nIndex);
        pForm->addRow(QStringLiteral("C&olour:"), m_pColours);
        pLayout->addLayout(pForm);
        auto* pButtons =
            new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        connect(pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        pLayout->addWidget(pButtons);
    }

    QFont SelectedFont() const { return m_pFonts->currentFont(); }
    uint32_t SelectedColour() const { return m_pColours->currentData().toUInt(); }

protected:
    // The embedded font dialog would end itself on Return and Escape; this window ends instead.
    bool eventFilter(QObject* pObject, QEvent* pEvent) override {
        if (pObject == m_pFonts && pEvent->type() == QEvent::KeyPress) {
            const int nKey = static_cast<QKeyEvent*>(pEvent)->key();
            if (nKey == Qt::Key_Escape) {
                reject();
                // Consumed, so the font dialog never sees the key.
                return true;
            }
            if (nKey == Qt::Key_Return || nKey == Qt::Key_Enter) {
                accept();
                return true;
            }
        }
        return QDialog::eventFilter(pObject, pEvent);
    }

private:
    QFontDialog* m_pFonts;
    QComboBox* m_pColours;
};

// The stored face may be a name that only stands for another font ("Arial"); the chooser is
// shown the family that is really drawn, so that its list has it selected.
QFont ToQFont(const SLogFont& lfDevice, int nDpi) {
    QFont font = lfDevice.ToQFont();
    font.setFamily(QFontInfo(font).family());
    // A height of 0 counts as 12 device units. Example: -16 at 96 dpi gives 16 * 72 / 96 = 12
    // points.
    const int nHeight = std::abs(lfDevice.lfHeight == 0 ? -12 : lfDevice.lfHeight);
    font.setPointSizeF(std::max(1.0, nHeight * 72.0 / nDpi));
    return font;
}

// The chosen font in device units; the face name stays as stored while the same family is
// chosen, so that "Arial" is not renamed after the font that stands in for it.
SLogFont FromQFont(const QFont& font, const SLogFont& lfOld, int nDpi) {
    SLogFont lf = lfOld;
    if (font.family() != QFontInfo(lfOld.ToQFont()).family() && font.family() != lfOld.FaceName())
        lf.SetFaceName(font.family());
    // Negative, as a character height: 12 points at 96 dpi give -16.
    lf.lfHeight = -std::max(1, int(std::lround(font.pointSizeF() * nDpi / 72.0)));
    lf.lfWeight = std::clamp(int(font.weight()), 1, 1000);
    lf.lfItalic = font.italic() ? 1 : 0;
    lf.lfUnderline = font.underline() ? 1 : 0;
    lf.lfStrikeOut = font.strikeOut() ? 1 : 0;
    return lf;
}

bool ChooseFontAndColour(SLogFont& lfDevice, uint32_t& crText, QWidget* pParent, int nDpi) {
    CFontChooser chooser(ToQFont(lfDevice, nDpi), crText, pParent);
    // On cancel, both arguments are left as they were.
    if (chooser.exec() != QDialog::Accepted)
        return false;
    lfDevice = FromQFont(chooser.SelectedFont(), lfDevice, nDpi);
    crText = chooser.SelectedColour();
    return true;
}

bool IsBlank(const QString& str) {
    // An empty string counts as blank; only spaces, CR and LF count as blank characters.
    return std::all_of(str.begin(), str.end(), [](QChar c) {
        return c == QLatin1Char(' ') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
    });
}

} // namespace

int MulDiv(int a, int b, int c) {
    if (c == 0)
        return -1;
    long long p = static_cast<long long>(a) * b;
    long long d = c;
    if (d < 0) {
        p = -p;
        d = -d;
    }
    // Rounds half away from zero after making the divisor positive: MulDiv(3, 3, 2) is 9 / 2 =
    // 4.5, giving 5, and MulDiv(-3, 3, 2) gives -5.
    const long long q = p >= 0 ? (p + d / 2) / d : (p - d / 2) / d;
    // Using -INT_MAX as the lower bound also refuses INT_MIN.
    if (q > INT_MAX || q < -INT_MAX)
        return -1;
    return int(q);
}

int PointsToDevice(int nHeight, int nDpi) {
    nHeight = std::clamp(nHeight, -kMaxHeight, kMaxHeight);
    // The sign of the height carries through: PointsToDevice(-12, 96) is -MulDiv(12, 96, 72) =
    // -16, and DeviceToPoints(-16, 96) gives -12 back.
    return -MulDiv(-nHeight, nDpi, 72);
}

int DeviceToPoints(int nHeight, int nDpi) {
    nHeight = std::clamp(nHeight, -kMaxHeight, kMaxHeight);
    return -MulDiv(-nHeight, 72, nDpi);
}

CTextDlg::CTextDlg(int nDpiY, QWidget* pParent)
    : CPropertyDialog(kTextDlg, pParent), m_nDpiY(nDpiY > 0 ? nDpiY : 96) {
    connect(PushButton(FieldFont), &QPushButton::clicked, this, &CTextDlg::OnFont);
}

void CTextDlg::Fill(const CText& text) {
    m_values[FieldText].str = text.m_strText;
    m_values[FieldAlign].i = text.m_nAlign;
    m_logFont = text.m_logFont;
    m_crText = text.m_crText;
    // The members are set first, then put into the controls.
    LoadValues();
}

void CTextDlg::Store(CText& text) const {
    // A negative alignment value leaves the item's alignment as it was.
    if (m_values[FieldAlign].i >= 0)
        text.m_nAlign = m_values[FieldAlign].i;
    // Font and colour are written even when the chooser never ran, in which case they are what
    // Fill left.
    text.m_crText = m_crText;
    text.m_logFont = m_logFont;
    const QString& str = m_values[FieldText].str;
    text.m_strText = IsBlank(str) ? QStringLiteral("Text") : str;
}

void CTextDlg::OnFont() {
    SLogFont lf = m_logFont;
    lf.lfHeight = PointsToDevice(m_logFont.lfHeight, m_nDpiY);
    uint32_t cr = m_crText;
    const bool bOk = s_pfnChooseFont ? s_pfnChooseFont(lf, cr, this)
                                     : ChooseFontAndColour(lf, cr, this, m_nDpiY);
    if (!bOk)
        return;
    lf.lfHeight = DeviceToPoints(lf.lfHeight, m_nDpiY);
    m_logFont = lf;
    m_crText = cr;
}

bool EditTextProperties(CText& text, int nDpiY, QWidget* pParent) {
    CTextDlg dlg(nDpiY, pParent);
    dlg.Fill(text);
    if (dlg.Run() != QDialog::Accepted)
        return false;
    dlg.Store(text);
    return true;
}
