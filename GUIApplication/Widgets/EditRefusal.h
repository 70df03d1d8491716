#ifndef EDITREFUSAL_H
#define EDITREFUSAL_H

#include <QString>

// What the service did not take of edits written for the operator, as a
// notice says it.
struct EditRefusal {
    QString header;
    QString message;
};

#endif
