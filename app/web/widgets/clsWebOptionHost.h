#pragma once

// What a page of the web settings may ask of the dialog that holds it: the
// state that the other pages edit, and its own page brought to the front.
// The pages know one another only through it.

#include <QString>
#include <QStringList>

class clsWebOptionPage;

class clsWebOptionHost
{
public:
    virtual ~clsWebOptionHost() = default;

    // The name of group g (0 to 5) as the group page holds it now.
    virtual QString GroupName(int g) const = 0;
    // The sensors marked for output on the item page, in node order.
    virtual QStringList PublishedSensorIDs() const = 0;
    // Shows the page with its tab, as a click on the tab does.
    virtual void ShowPage(const clsWebOptionPage &page) = 0;
};
