// COptionsDlg: "Opzioni", what a run writes beyond the plain text files,
// remembered for the user. Opened from the main window's system menu.
#pragma once

#include "platform/user_settings.h"
#include "runner/run_options.h"
#include "winui/controls.h"
#include "winui/dialog.h"

class COptionsDlg : public CDialog {
public:
    // Shows the options remembered in `store`, and remembers the new ones there on OK.
    explicit COptionsDlg(CSettingsStore& store, CWnd* pParent = nullptr);

    CButton m_chkUtf8;
    CComboBox m_listCode;
    CComboBox m_listTimed;
    CButton m_chkSubtitles;
    CEdit m_editOffset;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Keeps the dialog open, with the offset selected, while the offset is not valid.
    void OnOK() override;

private:
    void FillCodes();

    CSettingsStore& m_store;
    RunOptions m_options;   // as remembered when the dialog opened
};
