-- Version 4: counts every change of the set's entries in either copy, so that the entries of a
-- list kept outside the database know whether they still stand; the triggers of this version
-- keep it.
ALTER TABLE qe_account_set ADD COLUMN entries_version BIGINT NOT NULL DEFAULT 0;
