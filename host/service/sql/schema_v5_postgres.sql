-- Version 5 on PostgreSQL: an update counts only the entries whose record type it changed. A
-- verification stamps its verifier on every entry of the verified copy; those rows leave every
-- account as it was, and joining each of them back to both copies made the stamp cost as much as
-- rewriting the copy.
CREATE OR REPLACE FUNCTION qe_count_differing_accounts() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
    v_none text := 'SELECT * FROM qe_cash_entry WHERE false';
    v_retyped text := 'SELECT %s.* FROM old_entries o JOIN new_entries n'
                      ' ON n.fund_id = o.fund_id AND n.verified = o.verified AND n.code = o.code'
                      ' WHERE n.jllx <> o.jllx';
BEGIN
    EXECUTE format($sql$
        WITH old_rows AS (%s), new_rows AS (%s), sets AS (%s),
        touched AS (SELECT fund_id, code FROM old_rows UNION SELECT fund_id, code FROM new_rows),
        after_rows AS (
            SELECT e.fund_id, e.code, e.verified, e.jllx
            FROM qe_cash_entry e JOIN touched t ON t.fund_id = e.fund_id AND t.code = e.code),
        before_rows AS (
            SELECT a.fund_id, a.code, a.verified, a.jllx FROM after_rows a
            WHERE NOT EXISTS (SELECT 1 FROM new_rows n
                              WHERE n.fund_id = a.fund_id AND n.verified = a.verified AND n.code = a.code)
            UNION ALL
            SELECT o.fund_id, o.code, o.verified, o.jllx FROM old_rows o),
        differing AS (
            SELECT fund_id, 1 AS delta FROM after_rows
            GROUP BY fund_id, code HAVING count(*) < 2 OR min(jllx) <> max(jllx)
            UNION ALL
            SELECT fund_id, -1 FROM before_rows
            GROUP BY fund_id, code HAVING count(*) < 2 OR min(jllx) <> max(jllx)
            UNION ALL
            SELECT fund_id, 0 FROM sets),
        per_set AS (SELECT fund_id, sum(delta) AS delta FROM differing GROUP BY fund_id)
        UPDATE qe_account_set s
        SET differing_accounts = s.differing_accounts + p.delta, entries_version = s.entries_version + 1
        FROM per_set p WHERE s.id = p.fund_id
    $sql$,
        CASE TG_OP WHEN 'INSERT' THEN v_none WHEN 'DELETE' THEN 'SELECT * FROM old_entries'
                   ELSE format(v_retyped, 'o') END,
        CASE TG_OP WHEN 'DELETE' THEN v_none WHEN 'INSERT' THEN 'SELECT * FROM new_entries'
                   ELSE format(v_retyped, 'n') END,
        CASE WHEN TG_OP = 'DELETE' THEN 'SELECT DISTINCT fund_id FROM old_entries'
             ELSE 'SELECT DISTINCT fund_id FROM new_entries' END);
    RETURN NULL;
END;
$$;
