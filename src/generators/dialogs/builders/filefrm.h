// OpenFrm and SaveFrm: the builders of the file dialogs' code.
#pragma once

#include "builderwindow.h"
#include "filecode.h"

namespace zandle::generators::dialogs {

// The flag boxes and the file properties both file builders have; OpenFrm
// adds the filter built from the list of file types.
class FileFrm : public BuilderWindow
{
    Q_OBJECT

public:
    FileFrm(FileBuilder builder, DialogChain &chain);

    QGroupBox *Frame3; // File Properties
    QLineEdit *Text5;  // Name
    QLineEdit *Text6;  // InitDir
    QComboBox *Combo2; // DefExt
    QLineEdit *Text8;  // MaxSize
    // The filter frame, OpenFrm only (null on SaveFrm).
    QGroupBox *Frame2 = nullptr;
    QLineEdit *Text1 = nullptr;
    QComboBox *Combo1 = nullptr;
    QPushButton *Command4 = nullptr; // Add
    QLineEdit *Text2 = nullptr;      // Index

    FileFields fields() const;

protected:
    void preview() override;
    void finish() override;

private:
    void addFileType();

    FileBuilder m_builder;
};

class OpenFrm : public FileFrm
{
    Q_OBJECT

public:
    explicit OpenFrm(DialogChain &chain) : FileFrm(FileBuilder::Open, chain) {}
};

class SaveFrm : public FileFrm
{
    Q_OBJECT

public:
    explicit SaveFrm(DialogChain &chain) : FileFrm(FileBuilder::Save, chain) {}
};

} // namespace zandle::generators::dialogs
