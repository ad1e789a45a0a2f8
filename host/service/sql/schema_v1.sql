-- Version 1 of the business database. ${SERIAL} and ${CODE} stand for the backend's spelling of an
-- identity key and of a byte-ordered text. Statements end with a semicolon at the end of a line.

CREATE TABLE qe_operator (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL UNIQUE,
    password_hash TEXT
);

CREATE TABLE qe_account_set (
    id INTEGER PRIMARY KEY,
    code ${CODE} NOT NULL UNIQUE,
    name TEXT NOT NULL,
    pending_editor INTEGER REFERENCES qe_operator(id),
    pending_since TEXT
);

CREATE TABLE qe_grant (
    operator_id INTEGER NOT NULL REFERENCES qe_operator(id),
    fund_id INTEGER NOT NULL REFERENCES qe_account_set(id),
    rights INTEGER NOT NULL,
    PRIMARY KEY (operator_id, fund_id)
);

CREATE TABLE qe_account (
    fund_id INTEGER NOT NULL REFERENCES qe_account_set(id),
    code ${CODE} NOT NULL,
    name TEXT NOT NULL,
    parent_code ${CODE} NOT NULL,
    level INTEGER NOT NULL,
    leaf INTEGER NOT NULL,
    PRIMARY KEY (fund_id, code)
);

CREATE TABLE qe_cash_entry (
    fund_id INTEGER NOT NULL,
    verified INTEGER NOT NULL CHECK (verified IN (0, 1)),
    code ${CODE} NOT NULL,
    jllx INTEGER NOT NULL CHECK (jllx IN (1, 2)),
    modifier_id INTEGER REFERENCES qe_operator(id),
    modified_at TEXT,
    verifier_id INTEGER REFERENCES qe_operator(id),
    verified_at TEXT,
    PRIMARY KEY (fund_id, verified, code),
    FOREIGN KEY (fund_id, code) REFERENCES qe_account(fund_id, code)
);

CREATE TABLE qe_sys_param (
    fund_id INTEGER NOT NULL,
    name TEXT NOT NULL,
    value TEXT NOT NULL,
    PRIMARY KEY (fund_id, name)
);

CREATE TABLE qe_audit (
    id ${SERIAL},
    logged_at TEXT NOT NULL,
    operator_id INTEGER,
    method TEXT NOT NULL,
    fund_id INTEGER,
    code TEXT,
    outcome TEXT NOT NULL,
    detail TEXT NOT NULL
);

CREATE INDEX qe_audit_fund ON qe_audit (fund_id, id);
