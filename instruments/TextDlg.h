#pragma once

#include "LogFont.h"
#include "PropertyDialog.h"

#include <cstdint>
#include <functional>

class CText;

// "Text Properties": the text of a free text item, its alignment, and through "&Font ..."
// its font and colour. The item keeps its font height as if it were in points; the font
// chooser works in device units of the screen, so the height is converted both ways with the
// view's vertical pixels per inch.
class CTextDlg : public CPropertyDialog {
    Q_OBJECT
public:
    enum EField { FieldText = 0, FieldFont = 1, FieldAlign = 2 };

    explicit CTextDlg(int nDpiY, QWidget* pParent = nullptr);

    // Fills the dialog from the item; Store puts what was accepted back.
    void Fill(const CText& text);
    void Store(CText& text) const;
    // The font button: the chooser gets the font in device units and the colour; the members
    // change only when it ends with OK.
    void OnFont();

    // How the font and colour are chosen: a font dialog with a colour choice, unless a test
    // answers instead. The font's height counts in device units.
    static inline std::function<bool(SLogFont& lfDevice, uint32_t& crText, QWidget* pParent)>
        s_pfnChooseFont;

    SLogFont m_logFont;
    uint32_t m_crText = 0;
    int m_nDpiY;
};

// a * b / c rounded to the nearest whole number, halves away from zero; -1 when c is 0 or
// the result does not fit.
int MulDiv(int a, int b, int c);
// The stored height, taken as points, in device units of nDpi pixels per inch; and back.
int PointsToDevice(int nHeight, int nDpi);
int DeviceToPoints(int nHeight, int nDpi);

// Opens the Text Properties dialog for the item and stores what is accepted; an empty or
// blank-only text becomes "Text". True when the dialog ended with OK.
bool EditTextProperties(CText& text, int nDpiY, QWidget* pParent);
