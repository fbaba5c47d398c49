#pragma once

// A transaction for the length of a scope: it rolls back unless commit() was
// called, so an exception or an early return leaves the database as it was.
//
//     Transaction tx(db);
//     ... changes that must not half-happen ...
//     tx.commit();

#include "db/Database.h"

namespace quarn {

class Transaction
{
public:
    explicit Transaction(Database &db) : mDb(db) { mDb.beginTransaction(); }
    ~Transaction()
    {
        if (!mDone) {
            try {
                mDb.rollback();
            } catch (...) {
                // A destructor must not throw; the connection reports the
                // failure on its next use.
            }
        }
    }
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit()
    {
        mDb.commit();
        mDone = true;
    }
    void rollback()
    {
        mDone = true;
        mDb.rollback();
    }

private:
    Database &mDb;
    bool mDone = false;
};

} // namespace quarn
