#pragma once
// A form that is never shown: it carries the toolbar's View drop-down menu.
#include "toolkit/Form.h"
#include "toolkit/Menu.h"

class FrmMenuBotonView : public tk::Form {
public:
    FrmMenuBotonView();

    tk::Menu mnuBotonView{this};
    tk::Menu mnuBotonViewImage{&mnuBotonView};
    tk::Menu mnuBotonViewListAndImage{&mnuBotonView};
    tk::Menu mnuBotonViewThumbnails{&mnuBotonView};

    void Form_Load();
    void mnuBotonViewImage_Click();
    void mnuBotonViewListAndImage_Click();
    void mnuBotonViewThumbnails_Click();
};

inline tk::FormInstance<FrmMenuBotonView> frmMenuBotonView;
