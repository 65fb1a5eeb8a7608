// The five builder windows, made for the chain.
#include "colorfrm.h"
#include "filefrm.h"
#include "fontfrm.h"
#include "printfrm.h"

namespace zandle::generators::dialogs {

// Makes the window class that belongs to a Builder value and gives it the chain; the caller owns
// the result. A value without a case gives nullptr, so a new Builder needs its own case.
std::unique_ptr<QWidget> makeBuilderWindow(Builder builder, DialogChain &chain)
{
    switch (builder) {
    case Builder::Color:
        return std::make_unique<ColorFrm>(chain);
    case Builder::Font:
        return std::make_unique<FontFrm>(chain);
    case Builder::Open:
        return std::make_unique<OpenFrm>(chain);
    case Builder::Save:
        return std::make_unique<SaveFrm>(chain);
    case Builder::Print:
        return std::make_unique<PrintFrm>(chain);
    }
    return nullptr;
}

} // namespace zandle::generators::dialogs
