// The About box: everything it shows is in its template.
#include "ui/about_box.h"

#include "ui/resource.h"

CAboutBox::CAboutBox() : CDialog(IDD_ABOUTBOX) {}
